// Input line editing: insert and overwrite, cursor keys, selection by Shift+arrows and mouse.
#include "tui/views/input_line.h"

#include <array>

#include "text/cp866.h"
#include "text/utf8.h"

namespace tui {
namespace {
// Draw passes indices counted from 1 to GetColor: 1 is the unfocused line, 2 the focused one, 3
// the selection and 4 the scroll arrows. Entries 1 and 2 are the same, so focus alone does not
// change the base colour.
constexpr std::array<std::uint8_t, 4> kInputPalette = {dc::InputText, dc::InputText,
                                                       dc::InputSelected, dc::InputArrows};
}  // namespace

InputLine::InputLine(const Rect& bounds, std::size_t maxChars) : View(bounds), maxChars_(maxChars) {
    options_ |= ofSelectable;
}

std::string InputLine::Text() const { return text::EncodeUtf8(text_); }

// The limit is applied after decoding, so maxChars_ counts characters and not UTF-8 bytes. The
// cursor goes to the end with nothing selected. A focused line is then selected at once, while any
// other line only sets selectOnFocus_ and leaves the selecting to SetState.
void InputLine::SetText(std::string_view utf8) {
    text_ = text::DecodeUtf8(utf8);
    if (text_.size() > maxChars_) text_.resize(maxChars_);
    firstPos_ = 0;
    curPos_ = selStart_ = selEnd_ = anchor_ = text_.size();
    if (state_ & sfFocused)
        SelectAll();
    else
        selectOnFocus_ = true;
    ScrollToCursor();
}

// The anchor goes to the start and the cursor to the end, so a following Shift+Left shortens the
// selection from its right side.
void InputLine::SelectAll() {
    selStart_ = anchor_ = 0;
    selEnd_ = curPos_ = text_.size();
    ScrollToCursor();
}

Palette InputLine::GetPalette() const { return kInputPalette; }

// Moves the window no further than needed to keep the cursor inside it. With w = 10 and the cursor
// at 25, a window at 0 moves to 16, which puts the cursor in the last column. If the text then
// shrinks to 20 characters with the cursor at its end, the window moves back to 11, leaving 9
// characters and one cell for the cursor.
void InputLine::ScrollToCursor() {
    // A disabled line never shows a cursor: it shows its text from the start.
    if (state_ & sfDisabled) {
        firstPos_ = 0;
        return;
    }
    // At least 1, because w - 1 below is unsigned and would wrap round for a width of 0.
    const auto w = static_cast<std::size_t>(std::max(1, TextWidth()));
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    if (curPos_ - firstPos_ >= w) firstPos_ = curPos_ - w + 1;
    // Keep the window full when text was removed at its end.
    if (firstPos_ > 0 && text_.size() - firstPos_ < w - 1)
        firstPos_ = text_.size() >= w - 1 ? text_.size() - (w - 1) : 0;
    if (firstPos_ > curPos_) firstPos_ = curPos_;
}

void InputLine::Draw(Canvas& c) {
    const bool focused = (state_ & sfFocused) != 0;
    const std::uint8_t attr = GetColor(focused ? 2 : 1);
    c.Fill(GetExtent(), U' ', attr);
    const int w = TextWidth();
    if (w <= 0) return;
    // substr throws when its start lies past the end of the text, so the start is clamped first.
    const std::size_t first = std::min(firstPos_, text_.size());
    const std::u32string_view visible =
        std::u32string_view(text_).substr(first, static_cast<std::size_t>(w));
    c.Text(1, 0, visible, attr);
    if (focused && selStart_ < selEnd_) {
        const std::uint8_t sel = GetColor(3);
        // Only the part of the selection inside the window is recoloured; the characters drawn
        // above stay as they are.
        for (std::size_t i = std::max(selStart_, first); i < selEnd_ && i < first + visible.size();
             ++i)
            c.PutAttr(1 + static_cast<int>(i - first), 0, sel);
    }
    // The text begins in column 1, so the outer columns are free for arrows, each shown only while
    // text is hidden on its side.
    if (first > 0) c.Put(0, 0, U'◄', GetColor(4));
    if (text_.size() - first > static_cast<std::size_t>(w))
        c.Put(size_.x - 1, 0, U'►', GetColor(4));
    SetCursor(1 + static_cast<int>(curPos_ - first), 0);
}

void InputLine::SetState(std::uint16_t flags, bool enable) {
    // Read before View::SetState changes state_, or gaining the focus could not be told from
    // already having it.
    const bool wasFocused = (state_ & sfFocused) != 0;
    View::SetState(flags, enable);
    if (flags & sfDisabled) ScrollToCursor();
    // Losing the selected state arms the select-all for the next focus. Losing sfFocused alone
    // does not arm it, so the cursor and selection can survive that.
    if ((flags & sfSelected) && !enable) selectOnFocus_ = true;
    if ((flags & sfFocused) && enable && !wasFocused && selectOnFocus_) {
        SelectAll();
        selectOnFocus_ = false;
    }
    if (flags & sfFocused) {
        if (enable)
            state_ |= sfCursorVis;
        else
            state_ &= static_cast<std::uint16_t>(~sfCursorVis);
    }
}

void InputLine::DeleteSelection() {
    if (selStart_ >= selEnd_) return;
    text_.erase(selStart_, selEnd_ - selStart_);
    curPos_ = anchor_ = selEnd_ = selStart_;
}

// All refusals come before DeleteSelection, so a rejected character leaves the selected text in
// place. Selected characters count as free room: a full line of 5 with 2 selected has lenAfter 3
// and accepts the character. Overwriting needs no room, but it applies only without a selection
// and before the end of the text; otherwise the character is inserted.
bool InputLine::InsertChar(char32_t c) {
    if (!text::CanStore(c)) return false;
    const std::size_t selected = selEnd_ - selStart_;
    const std::size_t lenAfter = text_.size() - selected;
    const std::size_t at = selected ? selStart_ : curPos_;
    const bool replaces = overwrite_ && !selected && at < text_.size();
    if (!replaces && lenAfter >= maxChars_) return false;
    DeleteSelection();
    if (replaces)
        text_[at] = c;
    else
        text_.insert(at, 1, c);
    curPos_ = selStart_ = selEnd_ = anchor_ = at + 1;
    ScrollToCursor();
    return true;
}

// The selection is always the span between anchor_ and curPos_, in either direction: with the
// anchor at 3, extending to 1 selects 1 to 3. Without extend the anchor follows the cursor and the
// selection becomes empty. Positions past the end are clamped, so callers may pass curPos_ + 1
// freely.
void InputLine::MoveCursor(std::size_t pos, bool extend) {
    pos = std::min(pos, text_.size());
    if (!extend) anchor_ = pos;
    curPos_ = pos;
    selStart_ = std::min(anchor_, curPos_);
    selEnd_ = std::max(anchor_, curPos_);
    ScrollToCursor();
}

// Column 0 belongs to the left arrow, hence the - 1. With firstPos_ at 4, a click in local column
// 3 gives position 6. Clicks left of the text give the first visible position, and clicks beyond
// it give the end.
std::size_t InputLine::PosAt(Point global) const {
    const int x = MakeLocal(global).x - 1;
    if (x < 0) return firstPos_;
    return std::min(text_.size(), firstPos_ + static_cast<std::size_t>(x));
}

namespace {
// Only the blank separates words, so Ctrl+arrows treat punctuation as part of a word.
bool IsWordChar(char32_t c) { return c != U' '; }
}  // namespace

void InputLine::HandleEvent(Event& e) {
    View::HandleEvent(e);
    if (state_ & sfDisabled) return;
    if (e.what == evMouseDown) {
        if (e.mouse.doubleClick) {
            SelectAll();
            ClearEvent(e);
            return;
        }
        // The press sets the anchor, and the moves in the loop below extend the selection from it.
        MoveCursor(PosAt(e.mouse.where), false);
        while (MouseEvent(e, evMouseMove | evMouseAuto)) {
            const int x = MakeLocal(e.mouse.where).x;
            // Dragging past an edge scrolls the text.
            if (x < 1 && firstPos_ > 0) {
                // The window moves first, so the cursor lands on the character just revealed and
                // the selection grows by it.
                --firstPos_;
                MoveCursor(firstPos_, true);
            } else if (x >= size_.x - 1 &&
                       firstPos_ + static_cast<std::size_t>(TextWidth()) < text_.size()) {
                ++firstPos_;
                MoveCursor(firstPos_ + static_cast<std::size_t>(TextWidth()), true);
            } else {
                MoveCursor(PosAt(e.mouse.where), true);
            }
        }
        ClearEvent(e);
        return;
    }
    if (e.what != evKeyDown || !(state_ & sfFocused)) return;
    const bool shift = (e.key.mods & kmShift) != 0;
    switch (e.key.code) {
        case kbLeft:
            MoveCursor(curPos_ > 0 ? curPos_ - 1 : 0, shift);
            break;
        case kbRight:
            MoveCursor(curPos_ + 1, shift);
            break;
        case kbHome:
            MoveCursor(0, shift);
            break;
        case kbEnd:
            MoveCursor(text_.size(), shift);
            break;
        case kbCtrlLeft: {
            // Skips blanks and then the word before them, ending on the start of a word: in "one
            // two" the cursor goes from 7 to 4, then to 0.
            std::size_t p = curPos_;
            while (p > 0 && !IsWordChar(text_[p - 1])) --p;
            while (p > 0 && IsWordChar(text_[p - 1])) --p;
            MoveCursor(p, shift);
            break;
        }
        case kbCtrlRight: {
            // Skips the rest of the word and then the blanks, ending on the start of the next word
            // or at the end of the text.
            std::size_t p = curPos_;
            while (p < text_.size() && IsWordChar(text_[p])) ++p;
            while (p < text_.size() && !IsWordChar(text_[p])) ++p;
            MoveCursor(p, shift);
            break;
        }
        case kbBack:
            if (selStart_ < selEnd_) {
                DeleteSelection();
            } else if (curPos_ > 0) {
                text_.erase(curPos_ - 1, 1);
                MoveCursor(curPos_ - 1, false);
            }
            // DeleteSelection moves the cursor without scrolling, so the window has to be adjusted
            // here.
            ScrollToCursor();
            break;
        case kbDel:
            if (selStart_ < selEnd_)
                DeleteSelection();
            else if (curPos_ < text_.size())
                text_.erase(curPos_, 1);
            // The cursor stays where it is; the call collapses the selection onto it and refills
            // the window after the text got shorter.
            MoveCursor(curPos_, false);
            break;
        case kbIns:
            overwrite_ = !overwrite_;
            if (overwrite_)
                state_ |= sfCursorIns;
            else
                state_ &= static_cast<std::uint16_t>(~sfCursorIns);
            break;
        default:
            if (e.key.ch >= 0x20 && !(e.key.mods & (kmAlt | kmCtrl))) {
                InsertChar(e.key.ch);  // a refused character is still used up
                break;
            }
            // Returning without ClearEvent leaves keys not handled here, such as Alt combinations,
            // to other views.
            return;
    }
    ClearEvent(e);
}

// Passing through SetText cuts the incoming text to maxChars_ and resets the cursor and selection.
void InputLine::SetData(DataCursor& data) { SetText(data.ReadText()); }

void InputLine::GetData(DataCursor& data) { data.WriteText(Text()); }

}  // namespace tui
