// The 6-byte real of the numeric module: a 40-bit significand (39 bits stored, the leading 1
// implied) and a binary exponent covering magnitudes from 2^-128 to below 2^127.
//
// Arithmetic inside one expression runs in the working precision `ext`; a value is rounded to the
// 6-byte grid only when it is stored into a Real. Every stored value is exactly representable as
// a double, which is how it is held.
//
// The working precision is double unless UNIT1_EXTENDED is defined, which makes it the x87
// extended type. Both give the same results shown (the module's tests and the calculation's
// reference cases pass with either); double is several times faster.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace Unit1 {

#ifdef UNIT1_EXTENDED
using ext = long double;
#else
using ext = double;
#endif

// A decimal constant in the working precision: 1.05_x.
constexpr ext operator""_x(long double v) { return static_cast<ext>(v); }

// Sticky fault flags raised by stores into a Real. Stores never wrap or saturate silently: a
// value that cannot be held raises a flag and keeps a non-finite value, so that callers who
// check the flags after a calculation know it cannot be trusted.
enum RealFault : unsigned {
    kRealOverflow = 1u,  // a magnitude of 2^127 or more (infinity included)
    kRealInvalid = 2u,   // not a number (square root or logarithm of a negative value, 0/0, ...)
};
inline constinit thread_local unsigned real_faults = 0;  // per thread, as the module state

inline unsigned take_real_faults() {
    unsigned f = real_faults;
    real_faults = 0;
    return f;
}

namespace detail {

[[gnu::cold, gnu::noinline]] inline double real_fault(long double v) {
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

// Rounds a double the same way. Its 52 stored significand bits are cut to 39: adding the
// highest dropped bit rounds halves up in magnitude, and a carry runs into the exponent by itself.
// One range test on the rounded exponent catches underflow, overflow and non-finite values. On
// x86-64 the add and the mask run on the vector register that holds the double, so a store puts
// only two integer operations between one calculation step and the next (written as asm: the
// intrinsics would first copy the double with the upper half of the register cleared, one more
// step); the range test reads a copy of the result, off that path.
inline double round_to_real48(double v) {
    double d;
#if defined(__SSE2__) && defined(__x86_64__)
    d = v;
    asm("paddq %1, %0\n\tpand %2, %0"
        : "+x"(d)
        : "x"(_mm_cvtsi32_si128(0x1000)), "x"(_mm_set_epi64x(0, ~std::int64_t{0x1fff})));
#else
    std::uint64_t rounded;
    std::memcpy(&rounded, &v, 8);
    rounded = (rounded + 0x1000u) & ~std::uint64_t{0x1fff};
    std::memcpy(&d, &rounded, 8);
#endif
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    const unsigned er = static_cast<unsigned>(bits >> 52) & 0x7ffu;
    if (er - (1023u - 128u) > 254u) [[unlikely]]
        return er < 1023u - 128u ? 0.0 : detail::real_fault(v);
    return d;
}

// The same rounding for a value known to lie in range (2^-128 to below 2^127 in magnitude): the
// result of round_to_real48 there, without its test.
inline double round_to_real48_in_range(double v) {
#if defined(__SSE2__) && defined(__x86_64__)
    asm("paddq %1, %0\n\tpand %2, %0"
        : "+x"(v)
        : "x"(_mm_cvtsi32_si128(0x1000)), "x"(_mm_set_epi64x(0, ~std::int64_t{0x1fff})));
    return v;
#else
    std::uint64_t rounded;
    std::memcpy(&rounded, &v, 8);
    rounded = (rounded + 0x1000u) & ~std::uint64_t{0x1fff};
    std::memcpy(&v, &rounded, 8);
    return v;
#endif
}
inline double round_to_real48_in_range(long double v) { return round_to_real48(v); }

class Real {
public:
    constexpr Real() = default;
    Real(ext v) : v_(round_to_real48(v)) {}  // NOLINT: stores round implicitly

    // The 6-byte real nearest to an extended value, such as a decimal read from a text.
    static Real nearest(long double v) {
        Real r;
        r.v_ = round_to_real48(v);
        return r;
    }

    // A value that already is a 6-byte real (as a store made it), kept as it is.
    static Real on_grid(double v) {
        Real r;
        r.v_ = v;
        return r;
    }

    operator ext() const { return v_; }  // NOLINT: expressions run in the working precision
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
    bool operator==(const RealArray& o) const {
        for (int i = 0; i < N; ++i)
            if (v[i].value() != o.v[i].value()) return false;
        return true;
    }
};

}  // namespace Unit1
