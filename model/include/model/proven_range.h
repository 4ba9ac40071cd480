// Stores proven to stay in range. A model evaluated over the whole search box in interval
// arithmetic (IntervalPoint) gives, for every quantity it stores, bounds that hold at every point
// of the box, rounding included. Where those bounds keep every store inside the range of a 6-byte
// real (and away from 0), no store at any point of the box can raise a fault flag or underflow,
// so a search in that box may evaluate the model with stores that round without testing the range
// (UncheckedPoint): each gives the bits the tested store gives there.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/Real.h"

namespace Unit1 {

// ---------------------------------------------------------------------------------------------
// Interval arithmetic in the working precision. Rounding to nearest is monotonic, so the value an
// operation computes from operands inside their bounds already lies between the values it
// computes from the bounds; each operation widens its bounds by a few units in the last place
// besides, and more for the library's exp and log, which are not rounded exactly.

struct Interval {
    ext lo, hi;
};

namespace interval_detail {

// A margin many times the rounding of one operation in the working precision.
constexpr ext kSlack = 0x1p-48;

// The bounds of an interval that holds no number (a division by one that holds 0, a square root
// of one that reaches below 0, bounds beyond the working precision): not a number, which fails
// every range test and stays not a number through every operation.
inline Interval nowhere() { return {NAN, NAN}; }

inline Interval widen(ext lo, ext hi, ext relative = kSlack) {
    constexpr ext tiny = 0x1p-1000;
    if (!(std::isfinite(lo) && std::isfinite(hi))) return nowhere();
    return {lo - std::fabs(lo) * relative - tiny, hi + std::fabs(hi) * relative + tiny};
}

// The smallest and largest of four corners; not a number if any is.
inline Interval corners(ext a, ext b, ext c, ext d) {
    if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d)) return nowhere();
    return widen(std::min({a, b, c, d}), std::max({a, b, c, d}));
}

inline Interval product(Interval x, Interval y) {
    return corners(x.lo * y.lo, x.lo * y.hi, x.hi * y.lo, x.hi * y.hi);
}

inline Interval quotient(Interval x, Interval y) {
    if (!(y.lo > 0 || y.hi < 0)) return nowhere();
    return corners(x.lo / y.lo, x.lo / y.hi, x.hi / y.lo, x.hi / y.hi);
}

}  // namespace interval_detail

inline Interval exact(ext v) { return {v, v}; }

inline Interval operator+(Interval x, Interval y) {
    return interval_detail::widen(x.lo + y.lo, x.hi + y.hi);
}
inline Interval operator-(Interval x, Interval y) {
    return interval_detail::widen(x.lo - y.hi, x.hi - y.lo);
}
inline Interval operator*(Interval x, Interval y) { return interval_detail::product(x, y); }
inline Interval operator/(Interval x, Interval y) { return interval_detail::quotient(x, y); }
inline Interval operator+(Interval x, ext y) { return x + exact(y); }
inline Interval operator-(Interval x, ext y) { return x - exact(y); }
inline Interval operator*(Interval x, ext y) { return x * exact(y); }
inline Interval operator/(Interval x, ext y) { return x / exact(y); }
inline Interval operator+(ext x, Interval y) { return exact(x) + y; }
inline Interval operator-(ext x, Interval y) { return exact(x) - y; }
inline Interval operator*(ext x, Interval y) { return exact(x) * y; }
inline Interval operator/(ext x, Interval y) { return exact(x) / y; }

inline Interval sqrt(Interval x) {
    if (!(x.lo >= 0)) return interval_detail::nowhere();
    return interval_detail::widen(std::sqrt(x.lo), std::sqrt(x.hi));
}

// exp(b * ln(a)) over a, for a constant b: monotonic in a. The library's exp and log are not
// rounded exactly, so the margin is wider.
inline Interval power(Interval a, ext b) {
    if (!(a.lo > 0)) return interval_detail::nowhere();
    const ext p = std::exp(b * std::log(a.lo)), q = std::exp(b * std::log(a.hi));
    return interval_detail::widen(std::min(p, q), std::max(p, q), 0x1p-30);
}

// Whether every value of x is a magnitude a 6-byte real holds without underflow or overflow,
// with room to spare: 2^-126 to 2^126, of one sign.
inline bool in_real_range(Interval x) {
    constexpr ext small = 0x1p-126, large = 0x1p126;
    return (x.lo >= small && x.hi <= large) || (x.hi <= -small && x.lo >= -large);
}
// Whether every value of x is below 2^126 in magnitude: a store of it may underflow, which raises
// no flag, but cannot overflow.
inline bool below_overflow(Interval x) {
    constexpr ext large = 0x1p126;
    return x.lo >= -large && x.hi <= large;
}

// The bounds of a stored quantity: its expression's, widened by the rounding to 40 bits.
class IntervalReal {
public:
    IntervalReal(Interval v)  // NOLINT: stores round implicitly
        : v_(interval_detail::widen(v.lo, v.hi, 0x1p-39)) {}
    operator Interval() const { return v_; }  // NOLINT: expressions run in the working precision
    Interval bounds() const { return v_; }

private:
    Interval v_;
};

#define UNIT1_INTERVAL_OPERATOR(op)                                                             \
    inline Interval operator op(const IntervalReal& x, const IntervalReal& y) {                 \
        return Interval(x) op Interval(y);                                                      \
    }                                                                                           \
    inline Interval operator op(const IntervalReal& x, Interval y) { return Interval(x) op y; } \
    inline Interval operator op(Interval x, const IntervalReal& y) { return x op Interval(y); } \
    inline Interval operator op(const IntervalReal& x, ext y) { return Interval(x) op y; }      \
    inline Interval operator op(ext x, const IntervalReal& y) { return x op Interval(y); }
UNIT1_INTERVAL_OPERATOR(+)
UNIT1_INTERVAL_OPERATOR(-)
UNIT1_INTERVAL_OPERATOR(*)
UNIT1_INTERVAL_OPERATOR(/)
#undef UNIT1_INTERVAL_OPERATOR

inline Interval sqrt(const IntervalReal& x) { return sqrt(Interval(x)); }

// The search box [lo, hi] as a point whose coordinates are intervals.
template <class Point>
struct IntervalPoint {
    const Point& lo;
    const Point& hi;
    IntervalReal operator[](int k) const { return Interval{lo[k], hi[k]}; }
};

// ---------------------------------------------------------------------------------------------
// A store proven in range: rounds to the 6-byte grid as Real does, without the range test.

class UncheckedReal {
public:
    UncheckedReal() = default;
    UncheckedReal(ext v) : v_(round_to_real48_in_range(v)) {}  // NOLINT: stores round implicitly
    explicit UncheckedReal(const Real& r) : v_(r.value()) {}   // already on the grid
    operator ext() const { return v_; }  // NOLINT: expressions run in the working precision
    operator Real() const { return Real::on_grid(v_); }  // NOLINT: the same bits

private:
    double v_ = 0.0;
};

// A point of the box read with unchecked coordinates.
template <class Point>
struct UncheckedPoint {
    const Point& p;
    UncheckedReal operator[](int k) const { return UncheckedReal(p[k]); }
};

}  // namespace Unit1
