// The documented sample point of both transformer models, and a check that a computed value
// agrees with a decimal written to a given number of significant digits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/Unit1.h"

namespace trafo_test {

inline void load_sample_inputs() {
    const long double p[18] = {0.25L, 0.65L, 1.11L, 1,    1270,  0.5L,      2,    11000, 13000,
                               1.4L,  1.4L,  8.6L,  1000, 0.85L, 0.001167L, 8.8L, 54.4L, 12000};
    for (int i = 1; i <= 18; ++i) Unit1::state.pr[i] = p[i - 1];
    Unit1::state.gm = 1.4L;
}

inline Unit1::a1 sample_point() {
    Unit1::a1 v;
    const long double c[5] = {0.3L, 3, 2, 2, 2};
    for (int i = 1; i <= 5; ++i) v[i] = c[i - 1];
    return v;
}

// True when value rounds to the decimal text to the digits it shows (within half a unit of its
// last digit, with a hair of slack for the rounding of the listing itself).
inline testing::AssertionResult AgreesToShownDigits(long double value, const std::string& text) {
    const long double expected = std::strtold(text.c_str(), nullptr);
    int digits = 0;
    bool leading = true;
    for (char ch : text) {
        if (ch == 'e' || ch == 'E') break;
        if (ch < '0' || ch > '9') continue;
        if (ch != '0') leading = false;
        if (!leading) ++digits;
    }
    const int e10 = static_cast<int>(std::floor(std::log10(std::fabs(expected))));
    const long double half_unit = 0.5L * std::pow(10.0L, e10 - digits + 1) * 1.0001L;
    if (std::fabs(value - expected) <= half_unit) return testing::AssertionSuccess();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12Lg", value);
    return testing::AssertionFailure() << buf << " does not agree with " << text;
}

}  // namespace trafo_test
