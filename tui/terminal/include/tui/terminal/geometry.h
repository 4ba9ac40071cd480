// Points and rectangles in character cells; a rectangle's right and bottom edges are exclusive.
#pragma once

#include <algorithm>

namespace tui {

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

// Because b is exclusive, sizes are plain differences and adjoining rectangles share an edge value
// without sharing a cell.
struct Rect {
    Point a;  // top-left, inclusive
    Point b;  // bottom-right, exclusive

    constexpr Rect() = default;
    constexpr Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    constexpr Rect(Point pa, Point pb) : a(pa), b(pb) {}

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr int Width() const { return b.x - a.x; }
    constexpr int Height() const { return b.y - a.y; }
    // Inverted rectangles count as empty too, which Intersect relies on.
    constexpr bool Empty() const { return a.x >= b.x || a.y >= b.y; }
    constexpr bool Contains(Point p) const {
        return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y;
    }
    constexpr Rect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
    // Negative amounts shrink: (0, 0, 64, 18) grown by -1, -1 is (1, 1, 63, 17).
    constexpr Rect Grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
    // Takes the larger top-left and the smaller bottom-right corner.
    constexpr Rect Intersect(const Rect& r) const {
        Rect out{std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x),
                 std::min(b.y, r.b.y)};
        // Disjoint rectangles would give inverted edges; every empty result becomes (0, 0, 0, 0),
        // so loops over it do nothing.
        if (out.Empty()) return {};
        return out;
    }
};

}  // namespace tui
