// Canvas: the clipped, translated window onto a screen through which a view draws itself.
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

#include "tui/terminal/geometry.h"
#include "tui/terminal/screen.h"

namespace tui {

class Canvas {
public:
    // `origin` is the screen position of the canvas's (0, 0); `clip` limits it in screen cells.
    Canvas(Screen& screen, const Rect& clip, Point origin);
    explicit Canvas(Screen& screen);

    // A canvas for a part of this one, in local coordinates; clipped to this one.
    Canvas Sub(const Rect& local) const;

    Screen& GetScreen() const { return *screen_; }
    Point Origin() const { return origin_; }
    // The clip rectangle in local coordinates.
    Rect Clip() const { return clip_.Moved(-origin_.x, -origin_.y); }

    void Put(int x, int y, char32_t ch, std::uint8_t attr);
    // Changes the attribute and keeps the character (shadows, highlights).
    void PutAttr(int x, int y, std::uint8_t attr);
    void Fill(const Rect& local, char32_t ch, std::uint8_t attr);
    void FillAttr(const Rect& local, std::uint8_t attr);
    // Writes UTF-8 text from (x, y) in at most maxWidth cells; returns the cells used.
    int Text(int x, int y, std::string_view utf8, std::uint8_t attr, int maxWidth = INT_MAX);
    int Text(int x, int y, std::u32string_view text, std::uint8_t attr, int maxWidth = INT_MAX);
    // Writes "~x~"-marked text: the marked part in `hot`, the rest in `normal`.
    int MarkedText(int x, int y, std::string_view marked, std::uint8_t normal, std::uint8_t hot,
                   int maxWidth = INT_MAX);

private:
    Screen* screen_;
    Rect clip_;  // screen coordinates
    Point origin_;
};

}  // namespace tui
