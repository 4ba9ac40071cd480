// The in-memory screen: a grid of cells (one character, one attribute byte) plus the cursor,
// with text and attribute dumps for snapshot tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tui/terminal/geometry.h"

namespace tui {

// Classic text-mode attribute byte: background in the high nibble, foreground in the low one.
struct Cell {
    char32_t ch = U' ';
    std::uint8_t attr = 0x07;

    friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
public:
    Screen() = default;
    Screen(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Extent() const { return {0, 0, width_, height_}; }
    void Resize(int width, int height);
    void Clear(Cell fill = {});

    Cell& At(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    const Cell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }

    // Cursor in screen coordinates; shown only when visible. Block shape in overwrite mode.
    Point cursor;
    bool cursorVisible = false;
    bool cursorBlock = false;

    // The characters of every row (UTF-8), rows ended by '\n'.
    std::string ToString() const;
    std::string ToString(const Rect& area) const;
    // The attributes as two hex digits per cell, rows ended by '\n'.
    std::string AttrString() const;
    std::string AttrString(const Rect& area) const;
    // The attributes as a picture: one character per cell taken from the legend ('?' if absent).
    std::string AttrPicture(const Rect& area, const std::map<std::uint8_t, char>& legend) const;

    friend bool operator==(const Screen&, const Screen&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;
};

}  // namespace tui
