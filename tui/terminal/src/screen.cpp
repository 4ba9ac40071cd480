// The in-memory screen and its dumps.
#include "tui/terminal/screen.h"

#include <cstdio>

#include "text/utf8.h"

namespace tui {

Screen::Screen(int width, int height) { Resize(width, height); }

void Screen::Resize(int width, int height) {
    // Negative sizes become 0, which leaves an empty screen.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Every cell is reset, so nothing drawn before survives a resize, even one to the same size.
    cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
}

void Screen::Clear(Cell fill) { std::fill(cells_.begin(), cells_.end(), fill); }

std::string Screen::ToString() const { return ToString(Extent()); }

std::string Screen::ToString(const Rect& area) const {
    // Clipping keeps At within the screen; an area wholly outside gives an empty string. The right
    // and bottom edges are exclusive, and each row, the last included, ends in a newline.
    const Rect r = area.Intersect(Extent());
    std::string out;
    for (int y = r.a.y; y < r.b.y; ++y) {
        for (int x = r.a.x; x < r.b.x; ++x) text::AppendUtf8(out, At(x, y).ch);
        out += '\n';
    }
    return out;
}

std::string Screen::AttrString() const { return AttrString(Extent()); }

std::string Screen::AttrString(const Rect& area) const {
    const Rect r = area.Intersect(Extent());
    std::string out;
    char hex[4];
    for (int y = r.a.y; y < r.b.y; ++y) {
        for (int x = r.a.x; x < r.b.x; ++x) {
            // Two digits per cell, so attribute 0x1F prints as "1F" and column x starts at
            // character 2 * x of its line.
            std::snprintf(hex, sizeof hex, "%02X", At(x, y).attr);
            out += hex;
        }
        out += '\n';
    }
    return out;
}

std::string Screen::AttrPicture(const Rect& area,
                                const std::map<std::uint8_t, char>& legend) const {
    const Rect r = area.Intersect(Extent());
    std::string out;
    for (int y = r.a.y; y < r.b.y; ++y) {
        for (int x = r.a.x; x < r.b.x; ++x) {
            const auto it = legend.find(At(x, y).attr);
            // An attribute missing from the legend shows as '?', so each cell still takes exactly
            // one character and columns stay aligned.
            out += it == legend.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

}  // namespace tui
