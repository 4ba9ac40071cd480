// The 6-byte real of the numeric module: a 40-bit significand (39 bits stored, the leading 1
// implied) and a binary exponent covering magnitudes from 2^-128 to below 2^127.
//
// Arithmetic inside one expression runs in extended precision (long double); a value is rounded
// to the 6-byte grid only when it is stored into a Real. Every stored value is exactly
// representable as a double, which is how it is held.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Unit1 {

// Sticky fault flags raised by stores into a Real. Stores never wrap or saturate silently: a
// value that cannot be held raises a flag and keeps a non-finite value, so that callers who
// check the flags after a calculation know it cannot be trusted.
enum RealFault : unsigned {
    kRealOverflow = 1u,  // a magnitude of 2^127 or more (infinity included)
    kRealInvalid = 2u,   // not a number (square root or logarithm of a negative value, 0/0, ...)
};
inline unsigned real_faults = 0;

inline unsigned take_real_faults() {
    unsigned f = real_faults;
    real_faults = 0;
    return f;
}

namespace detail {

[[gnu::cold]] inline double real_fault(long double v) {
    if (std::isnan(v)) {
        real_faults |= kRealInvalid;
        return static_cast<double>(v);
    }
    real_faults |= kRealOverflow;
    return std::signbit(v) ? -HUGE_VAL : HUGE_VAL;
}

}  // namespace detail

// Rounds to the nearest 6-byte real, a half rounding away from zero; magnitudes below 2^-128
// become 0.
inline double round_to_real48(long double v) {
#if LDBL_MANT_DIG == 64 && defined(__x86_64__)
    // x87 extended layout: 64-bit significand with an explicit leading bit, then sign and a
    // 15-bit exponent biased by 16383.
    std::uint64_t m;
    std::uint16_t se;
    std::memcpy(&m, &v, 8);
    std::memcpy(&se, reinterpret_cast<const char*>(&v) + 8, 2);
    const int e = se & 0x7fff;
    if (e == 0) return 0.0;  // zero, or far below 2^-128
    if (e == 0x7fff) return detail::real_fault(v);
    // Keep the top 40 bits; bit 23 is the first dropped one, so adding it rounds halves up in
    // magnitude, which is away from zero.
    std::uint64_t r = (m >> 24) + ((m >> 23) & 1u);
    int exp2 = e - 16383;
    if (r >> 40) {
        r >>= 1;
        ++exp2;
    }
    if (exp2 < -128) return 0.0;
    if (exp2 >= 127) return detail::real_fault(v);
    const std::uint64_t bits = (static_cast<std::uint64_t>(se >> 15) << 63) |
                               (static_cast<std::uint64_t>(exp2 + 1023) << 52) |
                               ((r - (std::uint64_t{1} << 39)) << 13);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
#else
    if (v == 0) return 0.0;
    if (!std::isfinite(v)) return detail::real_fault(v);
    int exp2;
    long double f = std::frexp(std::fabs(v), &exp2);       // f in [0.5, 1)
    long double r = std::floor(std::ldexp(f, 40) + 0.5L);  // halves up in magnitude
    long double mag = std::ldexp(r, exp2 - 40);
    if (mag < 0x1p-128L) return 0.0;
    if (mag >= 0x1p127L) return detail::real_fault(v);
    return static_cast<double>(std::signbit(v) ? -mag : mag);
#endif
}

class Real {
  public:
    constexpr Real() = default;
    Real(long double v) : v_(round_to_real48(v)) {}  // NOLINT: stores round implicitly

    operator long double() const { return v_; }  // NOLINT: expressions run in extended
    double value() const { return v_; }

  private:
    double v_ = 0.0;
};

// An array of reals indexed from 1, as the numeric code counts.
template <int N>
struct RealArray {
    Real v[N];

    Real& operator[](int i) { return v[i - 1]; }
    const Real& operator[](int i) const { return v[i - 1]; }
    static constexpr int size() { return N; }
};

}  // namespace Unit1
