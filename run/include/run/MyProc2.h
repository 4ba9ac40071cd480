// Numbers as text: the one display rule PStr, its fixed-point primitive, the exponent text of the
// input data file, and the one text-to-number reader.
#pragma once

#include <string>
#include <string_view>

#include "model/Real.h"

namespace MyProc2 {

// Display text of X: 0; whole numbers without a point; magnitudes of 1 or more with three
// decimals; smaller magnitudes with two or three significant digits.
std::string PStr(Unit1::Real X);

// Text of v with `decimals` decimals (at most 18), right-aligned in at least `width` characters.
std::string fixed_text(Unit1::Real v, int width, int decimals);

// The 23-character exponent form with 15 significant digits, e.g. " 5.00000000000000E-0001".
std::string exponent_text(Unit1::Real v);

// Result of reading a number from a text.
struct NumberRead {
    enum class Outcome { ok, not_a_number, too_large };
    Outcome outcome = Outcome::ok;
    Unit1::Real value;  // 0 unless ok
    int error_pos = 0;  // 1-based position of the offending character, 0 when ok
    bool ok() const { return outcome == Outcome::ok; }
};

// Leading blanks are skipped; the rest must be an optional sign, digits with an optional decimal
// point, and an optional exponent (E or e, optional sign, digits), using the whole text. The
// value is the 6-byte real nearest to the decimal.
NumberRead read_number(std::string_view text);

}  // namespace MyProc2
