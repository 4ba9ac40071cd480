// The text-to-number reader shared by the calculation run and the input data file writer.
#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "run/MyProc2.h"

namespace MyProc2 {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// strtold that ignores the user's locale: a Russian locale would otherwise want a comma.
long double c_strtold(const std::string& s) {
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtold_l(s.c_str(), nullptr, c_locale);
}

}  // namespace

NumberRead read_number(std::string_view text) {
    NumberRead r;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    auto fail = [&](std::size_t at) {
        r.outcome = NumberRead::Outcome::not_a_number;
        r.value = 0;
        r.error_pos = static_cast<int>(at) + 1;
        return r;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return fail(i);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return fail(i);
    }
    if (i != text.size()) return fail(i);

    const long double v = c_strtold(std::string(text.substr(start)));
    const unsigned before = Unit1::real_faults;
    r.value = Unit1::Real::nearest(v);
    if (!std::isfinite(r.value.value())) {
        Unit1::real_faults = before;  // reported here, not left for the caller's calculation
        r.value = 0;
        r.outcome = NumberRead::Outcome::too_large;
        r.error_pos = static_cast<int>(start) + 1;
    }
    return r;
}

}  // namespace MyProc2
