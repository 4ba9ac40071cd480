// Numbers as text: the one display rule PStr, its fixed-point primitive, the exponent text of the
// input data file, and the one text-to-number reader.
#pragma once

#include <cstddef>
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

// The text a field of 8 characters is given for v: of all decimal texts of at most 8 characters
// that a field takes (see read_number), the one nearest to v, 0 for a value nearer to 0 than the
// smallest real. Of equally near ones: a plain decimal (1000, not 1e3), then an exponent form
// with one digit before the point (1.5e9, not 15e8; 1e-7, not .0000001), then a plain one
// without its 0 before the point (.0011667), then the shortest. Two such texts of different
// values lie further apart than a real's last digit, so where one reads as the same real as v
// it is this one: the fewest digits that give v back (0.001167, 1e9), in the first form that
// fits. Otherwise no field holds v and this is the nearest a field holds (123456.8 for
// 123456.789). Every finite value a 6-byte real can hold has one.
std::string field_text(long double v);

// The syntax of a decimal number, which every reader of numbers shares: an optional sign, digits
// with an optional decimal point among or after them, then optionally E or e, an optional sign
// and digits. What a reader further demands (at least one digit, the whole text, a limit on the
// exponent) it decides from these parts.
struct NumberSyntax {
    std::size_t mantissa_end = 0;  // after the sign, the digits and the point
    std::size_t digits = 0;        // digits before the exponent
    bool point = false;
    bool exponent_digits = true;  // false when an E has no digit after it
    int exponent = 0;             // magnitude of the exponent; at least 100000 when larger
    std::size_t end = 0;          // where the number stops: after its exponent, or mantissa_end
};

// Scans text from its first character. The exponent is only sought after a sign, digit or point.
NumberSyntax scan_number(std::string_view text);

// Result of reading a number from a text.
struct NumberRead {
    // too_small: a number other than 0 nearer to 0 than the smallest 6-byte real.
    enum class Outcome { ok, not_a_number, too_large, too_small };
    Outcome outcome = Outcome::ok;
    Unit1::Real value;  // 0 unless ok
    int error_pos = 0;  // 1-based position of the offending character, 0 when ok
    bool ok() const { return outcome == Outcome::ok; }
};

// Leading blanks are skipped; the rest must be a number in the syntax above with at least one
// digit, using the whole text. The value is the 6-byte real nearest to the decimal; a value
// beyond the largest real is too large, one other than 0 below the smallest (about 2.9E-39) too
// small.
NumberRead read_number(std::string_view text);

}  // namespace MyProc2
