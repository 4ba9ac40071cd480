// Drawing into a clipped part of a screen.
#include "tui/terminal/canvas.h"

#include "text/utf8.h"
#include "tui/terminal/text.h"

namespace tui {

// Cutting the clip to the screen here is what lets the drawing methods call Screen::At, which
// checks no bounds. The screen is borrowed and must outlive the canvas.
Canvas::Canvas(Screen& screen, const Rect& clip, Point origin)
    : screen_(&screen), clip_(clip.Intersect(screen.Extent())), origin_(origin) {}

Canvas::Canvas(Screen& screen) : Canvas(screen, screen.Extent(), {0, 0}) {}

Canvas Canvas::Sub(const Rect& local) const {
    const Rect global = local.Moved(origin_.x, origin_.y);
    // The origin is the unclipped corner, so a partly hidden view keeps its own coordinates and
    // loses only the cells outside.
    return Canvas(*screen_, global.Intersect(clip_), global.a);
}

void Canvas::Put(int x, int y, char32_t ch, std::uint8_t attr) {
    const Point p{origin_.x + x, origin_.y + y};
    if (!clip_.Contains(p)) return;
    Cell& c = screen_->At(p.x, p.y);
    // Control characters are replaced here, so text written through Put cannot place them in a
    // cell.
    c.ch = Printable(ch);
    c.attr = attr;
}

void Canvas::PutAttr(int x, int y, std::uint8_t attr) {
    const Point p{origin_.x + x, origin_.y + y};
    if (clip_.Contains(p)) screen_->At(p.x, p.y).attr = attr;
}

// Clips once up front, so the loop needs no test per cell.
void Canvas::Fill(const Rect& local, char32_t ch, std::uint8_t attr) {
    const Rect r = local.Moved(origin_.x, origin_.y).Intersect(clip_);
    ch = Printable(ch);
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) screen_->At(x, y) = Cell{ch, attr};
}

void Canvas::FillAttr(const Rect& local, std::uint8_t attr) {
    const Rect r = local.Moved(origin_.x, origin_.y).Intersect(clip_);
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) screen_->At(x, y).attr = attr;
}

// Clipped characters still count towards maxWidth and the result, so callers can place what
// follows. A maxWidth of 0 or less draws nothing.
int Canvas::Text(int x, int y, std::u32string_view text, std::uint8_t attr, int maxWidth) {
    int n = 0;
    for (char32_t c : text) {
        if (n >= maxWidth) break;
        Put(x + n, y, c, attr);
        ++n;
    }
    return n;
}

int Canvas::Text(int x, int y, std::string_view utf8, std::uint8_t attr, int maxWidth) {
    return Text(x, y, std::u32string_view(text::DecodeUtf8(utf8)), attr, maxWidth);
}

int Canvas::MarkedText(int x, int y, std::string_view marked, std::uint8_t normal, std::uint8_t hot,
                       int maxWidth) {
    int n = 0;
    bool inHot = false;
    for (char32_t c : text::DecodeUtf8(marked)) {
        // A tilde switches the colour and takes no cell: "O~K~" draws O normal and K hot, and
        // returns 2.
        if (c == U'~') {
            inHot = !inHot;
            continue;
        }
        if (n >= maxWidth) break;
        Put(x + n, y, c, inHot ? hot : normal);
        ++n;
    }
    return n;
}

}  // namespace tui
