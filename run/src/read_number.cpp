// The syntax of a number, and the text-to-number reader shared by the calculation run and the
// input data file writer.
#include <locale.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "run/MyProc2.h"

namespace MyProc2 {

namespace {

constexpr int kExponentCap = 100000;  // an exponent's magnitude grows no further from here

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// strtold that ignores the user's locale: a Russian locale would otherwise want a comma.
long double c_strtold(const std::string& s) {
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtold_l(s.c_str(), nullptr, c_locale);
}

}  // namespace

NumberSyntax scan_number(std::string_view text) {
    NumberSyntax n;
    std::size_t i = 0;
    const auto digit = [&] { return i < text.size() && is_digit(text[i]); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (digit()) ++i, ++n.digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        n.point = true;
        while (digit()) ++i, ++n.digits;
    }
    n.mantissa_end = n.end = i;
    if (n.digits == 0 && !n.point) return n;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        n.exponent_digits = digit();
        for (; digit(); ++i)
            if (n.exponent < kExponentCap) n.exponent = n.exponent * 10 + (text[i] - '0');
        n.end = i;
    }
    return n;
}

NumberRead read_number(std::string_view text) {
    NumberRead r;
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    const std::string_view rest = text.substr(start);
    const NumberSyntax n = scan_number(rest);
    if (n.digits == 0 || !n.exponent_digits || n.end != rest.size()) {
        r.outcome = NumberRead::Outcome::not_a_number;
        r.error_pos = static_cast<int>(start + (n.digits == 0 ? n.mantissa_end : n.end)) + 1;
        return r;
    }

    const long double v = c_strtold(std::string(rest));
    const unsigned before = Unit1::real_faults;
    r.value = Unit1::Real::nearest(v);
    if (!std::isfinite(r.value.value())) {
        Unit1::real_faults = before;  // reported here, not left for the caller's calculation
        r.value = 0;
        r.outcome = NumberRead::Outcome::too_large;
        r.error_pos = static_cast<int>(start) + 1;
    } else if (r.value == 0 &&
               rest.substr(0, n.mantissa_end).find_first_of("123456789") != std::string::npos) {
        // A number that is not 0 must not read as 0; only digits all zero are 0.
        r.value = 0;
        r.outcome = NumberRead::Outcome::too_small;
        r.error_pos = static_cast<int>(start) + 1;
    }
    return r;
}

}  // namespace MyProc2
