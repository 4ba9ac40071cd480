// Radio buttons: layout in columns, marking, keys, clicks, help context of the highlighted item.
#include "tui/views/radio_buttons.h"

#include <array>

#include "tui/terminal/text.h"

namespace tui {
namespace {
// GetColor indices count from 1: normal, highlighted, shortcut letter, disabled.
constexpr std::array<std::uint8_t, 4> kRadioPalette = {dc::RadioNormal, dc::RadioHighlighted,
                                                       dc::RadioShortcut, dc::RadioDisabled};
}  // namespace

// Items fill the columns from top to bottom: 7 items in 3 rows start columns at items 0, 3 and 6.
// Each column is as wide as its widest text plus 6 cells, 5 for the " ( ) " prefix and one as a
// gap, so a widest text of 8 puts the next column 14 cells further right.
RadioButtons::RadioButtons(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
    // ofPostProcess lets the group see keys while another view has the focus, which its shortcuts
    // depend on.
    options_ |= ofSelectable | ofPostProcess;
    state_ |= sfCursorVis;
    const int rows = std::max(1, size_.y);
    int x = 0;
    for (std::size_t first = 0; first < items_.size(); first += static_cast<std::size_t>(rows)) {
        columnX_.push_back(x);
        int widest = 0;
        for (std::size_t i = first; i < items_.size() && i < first + static_cast<std::size_t>(rows);
             ++i)
            widest = std::max(widest, MarkedWidth(items_[i]));
        x += widest + 6;
    }
}

// value_ is the marked item and sel_ the highlighted one; both are set together here. A value
// outside the list is ignored, unlike in SetData.
void RadioButtons::SetValue(std::uint16_t value) {
    if (value >= items_.size()) return;
    value_ = value;
    sel_ = value;
}

// Each item has its own context, counted up from helpCtx_: with 100 and the third item highlighted
// the result is 102. Without a base context no offset is added.
std::uint16_t RadioButtons::GetHelpCtx() const {
    if (helpCtx_ == hcNoContext) return hcNoContext;
    return static_cast<std::uint16_t>(helpCtx_ + sel_);
}

Palette RadioButtons::GetPalette() const { return kRadioPalette; }

// item must be a valid index, as columnX_ is read without a check. With 3 rows, item 7 is in
// column 2, row 1.
Point RadioButtons::ItemPos(int item) const {
    const int rows = std::max(1, size_.y);
    return {columnX_[static_cast<std::size_t>(item / rows)], item % rows};
}

// Searches from the rightmost column, so the first one starting at or before x is the one hit, and
// the gap after a text counts as part of its item. Unfilled rows of the last column give -1.
int RadioButtons::ItemAt(Point local) const {
    const int rows = std::max(1, size_.y);
    if (local.y < 0 || local.y >= rows) return -1;
    for (std::size_t col = columnX_.size(); col-- > 0;) {
        if (local.x >= columnX_[col]) {
            const int item = static_cast<int>(col) * rows + local.y;
            return item < static_cast<int>(items_.size()) ? item : -1;
        }
    }
    return -1;
}

void RadioButtons::Draw(Canvas& c) {
    const bool disabled = (state_ & sfDisabled) != 0;
    const std::uint8_t normal = GetColor(disabled ? 4 : 1);
    const std::uint8_t high = GetColor(2);
    // In a disabled group the shortcut letters take the normal colour and do not stand out.
    const std::uint8_t hot = disabled ? normal : GetColor(3);
    c.Fill(GetExtent(), U' ', normal);
    const bool focused = (state_ & sfFocused) != 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Point p = ItemPos(static_cast<int>(i));
        const std::size_t col =
            static_cast<std::size_t>(i) / static_cast<std::size_t>(std::max(1, size_.y));
        // The fill reaches to the next column or the view's edge, so the highlight covers the
        // whole cell and not just the text.
        const int colEnd = col + 1 < columnX_.size() ? columnX_[col + 1] : size_.x;
        const std::uint8_t attr = focused && static_cast<int>(i) == sel_ ? high : normal;
        c.Fill({p.x, p.y, colEnd, p.y + 1}, U' ', attr);
        c.Text(p.x, p.y, std::string_view(" ( ) "), attr);
        // A value_ beyond the list, which SetData can store, matches no item, so no bullet is
        // drawn.
        if (i == value_) c.Put(p.x + 2, p.y, U'•', attr);
        c.MarkedText(p.x + 5, p.y, items_[i], attr, hot, colEnd - p.x - 5);
    }
    if (!items_.empty()) {
        const Point p = ItemPos(sel_);
        SetCursor(p.x + 2, p.y);
    }
}

void RadioButtons::Mark(int item) {
    if (item < 0 || item >= static_cast<int>(items_.size())) return;
    sel_ = item;
    value_ = static_cast<std::uint16_t>(item);
}

void RadioButtons::HandleEvent(Event& e) {
    View::HandleEvent(e);
    if ((state_ & sfDisabled) || items_.empty()) return;
    const int n = static_cast<int>(items_.size());
    const int rows = std::max(1, size_.y);
    if (e.what == evMouseDown) {
        int item = ItemAt(MakeLocal(e.mouse.where));
        // Pressing and dragging move only the highlight. value_ changes after the loop, and only
        // if the pointer is then over an item; otherwise the old mark stays.
        if (item >= 0) sel_ = item;
        while (MouseEvent(e, evMouseMove | evMouseAuto)) {
            const int at = ItemAt(MakeLocal(e.mouse.where));
            if (at >= 0) sel_ = at;
        }
        item = ItemAt(MakeLocal(e.mouse.where));
        if (item >= 0) Mark(item);
        ClearEvent(e);
        return;
    }
    if (e.what != evKeyDown) return;
    if (OwnerPhase() == Phase::Focused && (state_ & sfFocused)) {
        switch (e.key.code) {
            case kbUp:
                // Adding n - 1 steps back without going negative: with 4 items, Up on item 0 gives
                // 3. Up and Down wrap round, while Left and Right stop at the outer columns but
                // still use up the key.
                Mark((sel_ + n - 1) % n);
                ClearEvent(e);
                return;
            case kbDown:
                Mark((sel_ + 1) % n);
                ClearEvent(e);
                return;
            case kbLeft:
                if (sel_ - rows >= 0) Mark(sel_ - rows);
                ClearEvent(e);
                return;
            case kbRight:
                if (sel_ + rows < n) Mark(sel_ + rows);
                ClearEvent(e);
                return;
            default:
                break;
        }
        // Space is needed because the highlight can differ from the mark, for instance after a
        // drag released outside the items.
        if (e.key.code == kbSpace || e.key.ch == U' ') {
            Mark(sel_);
            ClearEvent(e);
            return;
        }
    }
    // An unfocused group passes true only in the post-process phase. InputLine clears the
    // characters it handles, so typing there is not meant to reach this test as a shortcut.
    const bool plain = OwnerPhase() == Phase::PostProcess || (state_ & sfFocused);
    for (int i = 0; i < n; ++i) {
        if (IsShortcut(e.key, items_[static_cast<std::size_t>(i)], plain)) {
            Select();
            Mark(i);
            ClearEvent(e);
            return;
        }
    }
}

// An out-of-range value is kept in value_ so that GetData writes back the same number. With 3
// items, 7 marks nothing and puts the highlight on item 0.
void RadioButtons::SetData(DataCursor& data) {
    const std::uint16_t v = data.ReadWord();
    value_ = v;
    sel_ = v < items_.size() ? v : 0;
}

void RadioButtons::GetData(DataCursor& data) { data.WriteWord(value_); }

}  // namespace tui
