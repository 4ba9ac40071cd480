// The display rule PStr on any finite 6-byte real: the form of its text (0; whole numbers
// without a point; three decimals from 1 up; two or three significant digits below 1), the
// greatest lengths of each form, and the value the text reads back as: the real itself for whole
// numbers and for short decimals, otherwise within half a unit of the last decimal shown.
//
// The first byte chooses how the rest makes the value: 0 a double as it lies in memory, 1 a long
// double from a 64-bit significand and an exponent, 2 a decimal k / 10^p.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "run/MyProc2.h"

namespace {

using Unit1::Real;

template <class T>
T take(const std::uint8_t*& p, const std::uint8_t* end) {
    T v{};
    const std::size_t n = std::min(sizeof v, static_cast<std::size_t>(end - p));
    std::memcpy(&v, p, n);
    p += n;
    return v;
}

// A decimal with few enough digits that the rule shows it exactly: at most three decimals below
// 2^29 from 1 up (there the 6-byte rounding stays within half a unit of the third decimal), and at
// most two significant digits with at most 18 decimals below 1.
bool shown_exactly(std::int64_t k, int p, Real x) {
    if (k == 0) return true;
    while (p > 0 && k % 10 == 0) k /= 10, --p;
    const long double magnitude = std::fabs(static_cast<long double>(x));
    if (magnitude >= 1) return p <= 3 && magnitude < 0x1p29L;
    return std::llabs(k) <= 99 && p <= 18;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* p = data + 1;
    const std::uint8_t* const end = data + size;
    const unsigned faults = Unit1::real_faults;
    long double v = 0;
    bool decimal = false;
    std::int64_t k = 0;
    int places = 0;
    switch (data[0] % 3) {
        case 0:
            v = take<double>(p, end);
            break;
        case 1: {
            const auto significand = take<std::uint64_t>(p, end);
            const auto exponent = take<std::int16_t>(p, end);
            v = std::ldexp(static_cast<long double>(significand), exponent % 200 - 63);
            if (data[0] & 0x80) v = -v;
            break;
        }
        default: {
            k = take<std::int32_t>(p, end);
            places = take<std::uint8_t>(p, end) % 28;
            long double scale = 1;  // exact: 10^27 fits the 64-bit significand
            for (int i = 0; i < places; ++i) scale *= 10;
            v = static_cast<long double>(k) / scale;
            decimal = true;
            break;
        }
    }
    if (!std::isfinite(v)) return 0;
    const Real X = Real::nearest(v);
    if (!std::isfinite(X.value())) {
        Unit1::real_faults = faults;
        return 0;
    }
    const double x = X.value();
    const double ax = std::fabs(x);
    const bool whole = x == std::trunc(x);

    const std::string t = MyProc2::PStr(X);
    FUZZ_CHECK(Unit1::real_faults == faults);  // no side effects
    FUZZ_CHECK(!t.empty() && t.size() <= 39);
    const std::size_t blanks = t.find_first_not_of(' ');
    FUZZ_CHECK(blanks != std::string::npos);
    const std::string_view body = std::string_view(t).substr(blanks);
    FUZZ_CHECK((body[0] == '-') == (x < 0));

    const bool exponent_form = body.find('E') != std::string_view::npos;
    FUZZ_CHECK(exponent_form == (ax >= 1e36));
    // Below 10^36 at most one blank: a whole number just below a power of ten from 10^18 on,
    // whose digit count comes out one too large.
    if (!exponent_form) FUZZ_CHECK(blanks == 0 || (blanks == 1 && whole && x >= 1e17));

    const std::size_t point = body.find('.');
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(body.size() - point - 1);
    if (x == 0) {
        FUZZ_CHECK(t == "0");
    } else if (whole) {
        if (!exponent_form) FUZZ_CHECK(point == std::string_view::npos);
    } else if (ax >= 1) {
        // A real with a fractional part lies below 2^39: at most 12 digits before the point.
        FUZZ_CHECK(decimals == 3 && t.size() <= 17);
    } else {
        // 0.xx, 0.xxx or, rounded up, 1.000; never more than 18 decimals.
        const std::string_view integer = body.substr(body[0] == '-', point - (body[0] == '-'));
        FUZZ_CHECK(integer == "0" || (integer == "1" && decimals == 3));
        FUZZ_CHECK(decimals >= 2 && decimals <= 18 && t.size() <= 21);
    }
    // What a result field of 15 characters always holds whole.
    if (x == 0 || (ax >= 1e-9 && ax < 1e10)) FUZZ_CHECK(t.size() <= 15);

    const MyProc2::NumberRead back = MyProc2::read_number(t);
    FUZZ_CHECK(back.ok());
    const double r = back.value.value();
    if (whole || (decimal && shown_exactly(k, places, X))) {
        FUZZ_CHECK(r == x);
    } else {
        const long double half_unit = 0.5L * std::pow(10.0L, -decimals) * (1 + 1e-15L);
        FUZZ_CHECK(std::fabs(static_cast<long double>(r) - x) <= half_unit + ax * 0x1p-39L);
    }
    return 0;
}
