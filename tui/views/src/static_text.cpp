// Static text layout and drawing; labels.
#include "tui/views/static_text.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"
#include "tui/terminal/text.h"

namespace tui {

// Splits text at each CR or LF and wraps every paragraph on its own, producing lines that
// StaticText lays out afresh on each draw and clips to its height. Empty text still gives one
// empty line, a trailing break adds another, and CR followed by LF counts as two breaks; a width
// of zero or less gives none. Labels skip this layout: they draw a single row and pass the focus
// to a linked view they do not own, which must outlive them.
std::vector<TextLine> LayoutText(std::string_view text, int width) {
    std::vector<TextLine> lines;
    if (width <= 0) return lines;
    const std::u32string all = text::DecodeUtf8(text);
    const auto w = static_cast<std::size_t>(width);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = start;
        while (end < all.size() && all[end] != U'\r' && all[end] != U'\n') ++end;
        std::u32string para = all.substr(start, end - start);
        bool centred = false;
        if (!para.empty() && para[0] == U'\x03') {
            centred = true;
            para.erase(0, 1);
        }
        // Greedy wrap at blanks. A word longer than the width, such as a long path, is broken
        // after one of its '/' (the line filled up to it), never inside a name; one with no '/'
        // that fits is cut.
        std::size_t p = 0;
        // The body runs at least once, so an empty paragraph still yields its blank line.
        do {
            std::size_t len = para.size() - p;
            std::size_t next = para.size();
            if (len > w) {
                const std::size_t cut = p + w;
                // The search includes the cell just past the line because the blank is dropped: at
                // width 5, "hello world" breaks at index 5 and keeps all of "hello". A slash stays
                // on its line, so its search stops one earlier.
                const std::size_t blank = para.rfind(U' ', cut);
                const std::size_t slash = para.rfind(U'/', cut - 1);
                const bool at_blank = blank != std::u32string::npos && blank > p;
                bool at_slash = slash != std::u32string::npos && slash > p;
                if (at_blank && at_slash) {
                    // The slash only when the word it is in cannot have a line of its own.
                    const std::size_t word_end = std::min(para.find(U' ', blank + 1), para.size());
                    // At width 10, "see /usr/share/doc/x" has a 16-character word after the blank,
                    // so the first line is "see /usr/"; a word of 10 or fewer would move down
                    // whole.
                    at_slash = slash > blank && word_end - (blank + 1) > w;
                }
                if (at_slash) {
                    len = slash + 1 - p;
                    next = slash + 1;
                } else if (at_blank) {
                    len = blank - p;
                    next = blank + 1;
                } else {
                    len = w;
                    next = cut;
                }
            }
            TextLine line;
            line.text = para.substr(p, len);
            // Blanks written at the end of a centred line count in its width.
            if (centred)
                line.column = std::max(0, (width - static_cast<int>(line.text.size())) / 2);
            lines.push_back(std::move(line));
            p = next;
        } while (p < para.size());
        if (end >= all.size()) break;
        start = end + 1;
    }
    return lines;
}

namespace {
constexpr std::array<std::uint8_t, 1> kStaticTextPalette = {dc::StaticText};
// Order matters: Draw asks for these entries by number, counting from 1.
constexpr std::array<std::uint8_t, 3> kLabelPalette = {dc::LabelNormal, dc::LabelFocused,
                                                       dc::LabelShortcut};
}  // namespace

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

Palette StaticText::GetPalette() const { return kStaticTextPalette; }

void StaticText::Draw(Canvas& c) {
    const std::uint8_t attr = GetColor(1);
    c.Fill(GetExtent(), U' ', attr);
    const std::vector<TextLine> lines = LayoutText(text_, size_.x);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < size_.y; ++i)
        c.Text(lines[i].column, static_cast<int>(i), std::u32string_view(lines[i].text), attr,
               size_.x - lines[i].column);
}

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
    // Lets the label see keys the focused view left unused, so a plain letter typed into an input
    // line is not taken as a shortcut.
    options_ |= ofPostProcess;
}

Palette Label::GetPalette() const { return kLabelPalette; }

void Label::Draw(Canvas& c) {
    const bool lit = link_ && link_->GetState(sfFocused);
    const std::uint8_t attr = GetColor(lit ? 2 : 1);
    c.Fill(GetExtent(), U' ', attr);
    c.MarkedText(1, 0, text_, attr, GetColor(3), size_.x - 1);
}

void Label::FocusLink() {
    // A hidden or disabled link keeps the focus where it is, yet the caller still consumes the
    // event.
    if (link_ && link_->CanFocus()) link_->Select();
}

void Label::HandleEvent(Event& e) {
    View::HandleEvent(e);
    if (e.what == evMouseDown) {
        FocusLink();
        ClearEvent(e);
    } else if (e.what == evKeyDown && link_ &&
               IsShortcut(e.key, text_, OwnerPhase() == Phase::PostProcess)) {
        FocusLink();
        ClearEvent(e);
    }
}

}  // namespace tui
