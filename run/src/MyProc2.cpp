// The display rule PStr and the text forms of a real: fixed-point with a given number of
// decimals, the 23-character exponent form of the input data file, and the text a field of 8
// characters is given for a number.
#include "run/MyProc2.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace MyProc2 {

namespace {

using Unit1::Real;

constexpr int kDigits = 18;  // significant digits every text form starts from

// |v| as 18 significant decimal digits (0..9 each), correctly rounded, and its decimal exponent:
// 10^exp <= |v| < 10^(exp+1). Zero has all digits 0 and exp 0.
struct Decimal {
    char digit[kDigits] = {};
    int exp = 0;
    bool negative = false;
};

Decimal decimal_of(double v) {
    Decimal r;
    r.negative = v < 0;
    if (v == 0) return r;
    // to_chars never consults the locale; a 6-byte real is exact as a double, so this is the
    // correctly rounded 18-digit form of the stored value itself.
    char buf[48];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 17).ptr;
    int k = 0;
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && k < kDigits) r.digit[k++] = static_cast<char>(*p - '0');
    if (p != end) ++p;               // 'e'
    if (p != end && *p == '+') ++p;  // from_chars takes '-' but not '+'
    std::from_chars(p, end, r.exp);
    return r;
}

// Keeps the first `keep` digits, rounding at the next one with halves away from zero; a carry
// out of the first digit leaves 1 and raises the exponent. Digits after the kept ones become 0.
void round_to(Decimal& d, int keep) {
    if (keep >= kDigits) return;
    if (keep < 0) {
        std::memset(d.digit, 0, sizeof d.digit);
        return;
    }
    const bool up = d.digit[keep] >= 5;
    std::memset(d.digit + keep, 0, kDigits - keep);
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && d.digit[i] == 9) d.digit[i--] = 0;
    if (i >= 0) {
        ++d.digit[i];
    } else {
        d.digit[0] = 1;
        ++d.exp;
    }
}

// Writes the exponent magnitude in four digits with leading zeros.
char* put_exponent4(char* out, int e) {
    if (e < 0) e = -e;
    out[0] = static_cast<char>('0' + e / 1000 % 10);
    out[1] = static_cast<char>('0' + e / 100 % 10);
    out[2] = static_cast<char>('0' + e / 10 % 10);
    out[3] = static_cast<char>('0' + e % 10);
    return out + 4;
}

std::string padded(const char* text, std::size_t len, int width) {
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::string s;
    if (w > len) {
        s.reserve(w);
        s.append(w - len, ' ');
    }
    s.append(text, len);
    return s;
}

// A 6-byte real cannot be infinite or not a number; a faulted calculation can still leave one
// in a Real, and the division loops below would never end on it.
const char* non_finite_text(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// A text field_text weighs, held in place: ample for any of its forms.
struct Text {
    char c[32];
    std::size_t size = 0;
    std::string_view view() const { return {c, size}; }
};

// v with `precision` decimals (of the mantissa, in scientific form), whatever the locale.
Text chars_text(long double v, std::chars_format format, int precision) {
    Text t;
    const auto [end, error] = std::to_chars(t.c, t.c + sizeof t.c, v, format, precision);
    if (error == std::errc()) t.size = static_cast<std::size_t>(end - t.c);  // else none
    return t;
}

// field_text weighs v rounded at a dozen places. The first significant digits of v, exactly,
// give each of those roundings without formatting v again: a rounding goes up or down by the
// digits after its last one. Only a rounding exactly half-way, which the form's own rounding
// decides, and the values beyond the digits' reach have their texts made from v itself.
constexpr int kSeen = 20;

struct SeenDigits {
    bool known = false;      // the digits below are v's: 2^-60 <= |v| < 2^64, or v is 0
    char digit[kSeen] = {};  // '0'..'9', cut after the last
    bool rest = false;       // a digit after them is not 0
    int exp = 0;             // of the first digit
    bool negative = false;
};

__extension__ typedef unsigned __int128 Wide;  // an integer type of GCC and Clang

// |v| as a 64-bit integer times 2^-shift, and the digits of that read off in 128-bit integers.
SeenDigits seen_digits(long double v) {
    SeenDigits s;
    s.negative = std::signbit(v);
    if (v == 0) {
        std::memset(s.digit, '0', sizeof s.digit);
        s.known = true;
        return s;
    }
    int exp2 = 0;
    const long double fraction = std::frexp(std::fabs(v), &exp2);  // in [1/2, 1)
    const int shift = 64 - exp2;
    if (shift < 0 || shift > 124) return s;  // a tenfold fraction must fit in 128 bits
    const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));  // exact
    const Wide mask = (Wide{1} << shift) - 1;
    Wide rest = Wide{m} & mask;
    int k = 0;
    s.exp = -1;
    if (shift < 64 && m >> shift != 0) {
        char whole[20];  // below 2^64: at most 20 = kSeen digits
        const char* end = std::to_chars(whole, whole + sizeof whole, m >> shift).ptr;
        for (const char* p = whole; p != end; ++p) s.digit[k++] = *p;
        s.exp = k - 1;
    }
    while (k < kSeen) {
        rest *= 10;
        const char d = static_cast<char>('0' + static_cast<int>(rest >> shift));
        rest &= mask;
        if (k == 0 && d == '0')
            --s.exp;
        else
            s.digit[k++] = d;
    }
    s.rest = rest != 0;
    s.known = true;
    return s;
}

// |v| rounded to a multiple of 10^q: its digits from the place of 10^exp on (none for 0).
struct Rounded {
    char digit[kSeen + 1] = {};
    int count = 0;
    int exp = 0;
    // The digit at the place of 10^place.
    char at(int place) const {
        const int i = exp - place;
        return i >= 0 && i < count ? digit[i] : '0';
    }
};

// False where the seen digits do not tell the rounding (see SeenDigits).
bool round_at(const SeenDigits& s, int q, Rounded& r) {
    const int keep = s.exp - q + 1;  // the digits at places of 10^q and above
    if (!s.known || keep >= kSeen) return false;
    r.exp = s.exp;
    if (keep < 0) return true;  // below a tenth of 10^q: 0
    bool up = s.digit[keep] > '5';
    if (s.digit[keep] == '5') {
        int i = keep + 1;
        while (i < kSeen && s.digit[i] == '0') ++i;
        if (i == kSeen && !s.rest) return false;  // exactly half-way
        up = true;
    }
    std::memcpy(r.digit, s.digit, static_cast<std::size_t>(keep));
    r.count = keep;
    if (!up) return true;
    int i = keep - 1;
    while (i >= 0 && r.digit[i] == '9') r.digit[i--] = '0';
    if (i >= 0) {
        ++r.digit[i];
        return true;
    }
    std::memmove(r.digit + 1, r.digit, static_cast<std::size_t>(keep));
    r.digit[0] = '1';
    ++r.count;
    ++r.exp;
    return true;
}

// The text std::to_chars makes of v with that many decimals, read from the seen digits where
// they tell it.
Text fixed_rounded(long double v, const SeenDigits& s, int decimals) {
    Rounded r;
    if (!round_at(s, -decimals, r)) return chars_text(v, std::chars_format::fixed, decimals);
    Text t;
    char* o = t.c;
    if (s.negative) *o++ = '-';
    if (r.count == 0 || r.exp < 0)
        *o++ = '0';
    else
        for (int place = r.exp; place >= 0; --place) *o++ = r.at(place);
    if (decimals > 0) *o++ = '.';
    for (int place = -1; place >= -decimals; --place) *o++ = r.at(place);
    t.size = static_cast<std::size_t>(o - t.c);
    return t;
}

// The first significant digits of v, correctly rounded as std::to_chars's scientific form
// rounds them, and the exponent of the first.
struct Mantissa {
    bool minus = false;
    char digit[8] = {};
    std::size_t count = 0;  // 0: none
    int exponent = 0;
};

Mantissa scientific_rounded(long double v, const SeenDigits& s, int precision) {
    Mantissa m;
    Rounded r;
    if (round_at(s, s.exp - precision, r)) {
        m.minus = s.negative;
        for (int k = 0; k <= precision; ++k) m.digit[m.count++] = r.at(r.exp - k);
        m.exponent = r.exp;
        return m;
    }
    const Text t = chars_text(v, std::chars_format::scientific, precision);
    const std::size_t e = t.view().find('e');
    if (e == std::string_view::npos) return m;
    m.minus = t.c[0] == '-';
    for (std::size_t i = m.minus ? 1 : 0; i < e; ++i)
        if (t.c[i] != '.') m.digit[m.count++] = t.c[i];
    std::from_chars(t.c + e + (t.c[e + 1] == '+' ? 2 : 1), t.c + t.size, m.exponent);
    return m;
}

// The value of a text of field_text's forms, as from_chars reads it. Their few digits and, but
// near the ends of the reals' range, small exponents make it one correctly rounded operation on
// exact numbers, which gives what from_chars gives.
long double text_value(std::string_view t) {
    static constexpr long double kPowers[] = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
        1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
        1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};  // 5^27 < 2^64: each exact
    constexpr int kLargest = 27;
    const bool minus = !t.empty() && t.front() == '-';
    std::uint64_t digits = 0;  // exact up to 19 of them
    int count = 0, scale = 0;
    bool point = false;
    std::size_t i = minus ? 1 : 0;
    for (; i < t.size() && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            point = true;
            continue;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(t[i] - '0');
        ++count;
        if (point) --scale;
    }
    int exponent = 0;
    if (i < t.size()) std::from_chars(t.data() + i + 1, t.data() + t.size(), exponent);
    scale += exponent;
    if (count > 19 || scale > kLargest || scale < -kLargest) {
        long double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    }
    const long double magnitude = scale >= 0 ? digits * kPowers[scale] : digits / kPowers[-scale];
    return minus ? -magnitude : magnitude;
}

void compact_fixed(Text& t) {
    if (t.view().find('.') != std::string_view::npos) {
        while (t.c[t.size - 1] == '0') --t.size;
        if (t.c[t.size - 1] == '.') --t.size;
    }
    if (t.view() == "-0") {
        t.c[0] = '0';
        t.size = 1;
    }
}

}  // namespace

std::string fixed_text(Real v, int width, int decimals) {
    const double value = v.value();
    if (!std::isfinite(value)) {
        const char* t = non_finite_text(value);
        return padded(t, std::strlen(t), width);
    }
    const int d = decimals < 0 ? 0 : decimals > kDigits ? kDigits : decimals;
    Decimal dec = decimal_of(value);
    // Longest text: sign, 36 integer digits, point, 18 decimals.
    char buf[64];
    char* o = buf;
    if (dec.exp >= 36) {
        // Only whole numbers get this far; all 18 digits are shown, unrounded.
        *o++ = dec.negative ? '-' : ' ';
        *o++ = static_cast<char>('0' + dec.digit[0]);
        *o++ = '.';
        for (int i = 1; i < kDigits; ++i) *o++ = static_cast<char>('0' + dec.digit[i]);
        *o++ = 'E';
        *o++ = '+';
        o = put_exponent4(o, dec.exp);
        return padded(buf, static_cast<std::size_t>(o - buf), width);
    }
    round_to(dec, d + dec.exp + 1);
    auto digit_at = [&](int i) {
        return static_cast<char>('0' + (i >= 0 && i < kDigits ? dec.digit[i] : 0));
    };
    if (dec.negative) *o++ = '-';
    if (dec.exp < 0) {
        *o++ = '0';
    } else {
        for (int i = 0; i <= dec.exp; ++i) *o++ = digit_at(i);
    }
    if (d > 0) {
        *o++ = '.';
        // Decimal j is the digit at index exp + j; a negative index is a leading zero.
        for (int j = 1; j <= d; ++j) *o++ = digit_at(dec.exp + j);
    }
    return padded(buf, static_cast<std::size_t>(o - buf), width);
}

std::string exponent_text(Real v) {
    const double value = v.value();
    if (!std::isfinite(value)) return non_finite_text(value);
    Decimal dec = decimal_of(value);
    round_to(dec, 15);
    char buf[23];
    char* o = buf;
    *o++ = dec.negative ? '-' : ' ';
    *o++ = static_cast<char>('0' + dec.digit[0]);
    *o++ = '.';
    for (int i = 1; i < 15; ++i) *o++ = static_cast<char>('0' + dec.digit[i]);
    *o++ = 'E';
    *o++ = dec.exp < 0 ? '-' : '+';
    o = put_exponent4(o, dec.exp);
    return std::string(buf, static_cast<std::size_t>(o - buf));
}

std::string field_text(long double v) {
    constexpr std::size_t kWidth = 8;
    if (!std::isfinite(v)) return non_finite_text(static_cast<double>(v));
    // Kinds of text, preferred in this order among equally near ones: a plain decimal (1000, not
    // 1e3), an exponent form with one digit before the point (1.5e9), a plain one without the 0
    // before its point (.0011667), any other (15e8).
    enum Kind { plain, normal_exponent, bare_point, other_exponent };
    const SeenDigits seen = seen_digits(v);
    Text best, last;
    long double best_error = 0;
    Kind best_kind = other_exponent;
    auto consider = [&](const Text& t, Kind kind) {
        // A text weighed again (1.0 and 1 both make 1) weighs the same: its form tells its kind.
        if (t.size == 0 || t.size > kWidth || t.view() == last.view()) return;
        last = t;
        const long double back = text_value(t.view());
        // Near the ends of the reals' range a text may be one that no field takes.
        const long double magnitude = std::fabs(back);
        if (magnitude != 0 && (magnitude < 1e-37L || magnitude > 1e37L) &&
            !read_number(t.view()).ok())
            return;
        const long double error = std::fabs(back - v);
        if (best.size == 0 || error < best_error ||
            (error == best_error &&
             (kind < best_kind || (kind == best_kind && t.size < best.size)))) {
            best = t;
            best_error = error;
            best_kind = kind;
        }
    };
    // From 10^8 on, the digits before the point alone fill more than the field.
    // Where the 0 before the point makes it too long, the text goes without it (.0329329).
    if (std::fabs(v) < 1e8L)
        for (int decimals = 0; decimals < static_cast<int>(kWidth); ++decimals) {
            Text t = fixed_rounded(v, seen, decimals);
            // More decimals only lengthen the text, or shed their trailing zeros into one weighed
            // already: past the field and a bare point's saving there is nothing more to weigh.
            if (t.size > kWidth + 1) break;
            compact_fixed(t);
            const std::size_t zero = t.c[0] == '-' ? 1 : 0;
            if (t.size <= kWidth || t.view().compare(zero, 2, "0.") != 0) {
                consider(t, plain);
                continue;
            }
            std::memmove(t.c + zero, t.c + zero + 1, t.size - zero - 1);
            --t.size;
            consider(t, bare_point);
        }
    // The first 1 to 8 significant digits, correctly rounded, with the point after any of them
    // (9.42723e9 takes 9 characters, 942723e4 only 8).
    for (int precision = 0; precision < static_cast<int>(kWidth); ++precision) {
        const Mantissa m = scientific_rounded(v, seen, precision);
        if (m.count == 0) continue;
        const auto with_point_after = [&](std::size_t before) {
            Text w;
            char* o = w.c;
            if (m.minus) *o++ = '-';
            o = std::copy(m.digit, m.digit + before, o);
            std::size_t end = m.count;
            while (end > before && m.digit[end - 1] == '0') --end;
            if (end > before) {
                *o++ = '.';
                o = std::copy(m.digit + before, m.digit + end, o);
            }
            *o++ = 'e';
            o = std::to_chars(o, w.c + sizeof w.c, m.exponent - static_cast<int>(before) + 1).ptr;
            w.size = static_cast<std::size_t>(o - w.c);
            return w;
        };
        const Text normal = with_point_after(1);
        consider(normal, normal_exponent);
        // The same digits with the point elsewhere are the same value: only where the text with
        // one digit before the point is too long can they be nearer than every other text.
        // Such a text has all its digits but the trailing zeros, an e and an exponent digit.
        std::size_t shown = m.count;
        while (shown > 1 && m.digit[shown - 1] == '0') --shown;
        if (normal.size > kWidth && (m.minus ? 1 : 0) + shown + 2 <= kWidth)
            for (std::size_t before = 2; before <= m.count; ++before)
                consider(with_point_after(before), other_exponent);
    }
    return std::string(best.view());
}

std::string PStr(Real X) {
    if (!std::isfinite(X.value())) return fixed_text(X, 0, 0);

    // x3, X1 and x2 are reals: every value stored into them is rounded to the 6-byte grid
    // before it is tested, which decides the decimals shown (0.3 shows as 0.300, not 0.30).
    Real x3 = X;
    Real X1 = X - std::trunc(static_cast<Unit1::ext>(X));
    Real x2 = std::trunc(static_cast<Unit1::ext>(X));
    auto int_part = [](Real r) { return Real(std::trunc(static_cast<Unit1::ext>(r))); };
    auto frac_part = [](Real r) {
        const Unit1::ext v = r;
        return Real(v - std::trunc(v));
    };
    unsigned char f1 = 0, f2 = 0;
    short m = 0, n = 0;
    if (X1 == 0) f1 = 1;
    if (x2 == 0) f2 = 1;
    if (f2 == 0 && f1 == 1) {
        m = 1;
        while (x2 != 0) {
            ++m;
            x3 = x3 / 10;
            x2 = int_part(x3);
        }
        n = 0;
        --m;
    }
    if (f2 == 1 && f1 == 0) {
        m = 1;
        n = 1;
        while (x2 == 0) {
            x3 = x3 * 10;
            x2 = int_part(x3);
            ++n;
        }
        ++n;
        x2 = frac_part(x3);
        if (x2 == 0) --n;
    }
    if (f2 == 0 && f1 == 0) {
        m = 1;
        while (x2 != 0) {
            ++m;
            x3 = x3 / 10;
            x2 = int_part(x3);
        }
        n = 3;
        --m;
    }
    if (f2 == 1 && f1 == 1) {
        m = 1;
        n = 0;
    }
    return fixed_text(X, m, n);
}

}  // namespace MyProc2
