// What kind of character a code point is: a control, and how many terminal cells it takes.
#pragma once

namespace text {

// C0 controls, DEL and C1 controls: what must never reach a terminal raw, nor a line of a file.
constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The cells a terminal gives the character, as the C library says for the current locale
// (wcwidth, so a program must have set its LC_CTYPE): 1 for most, 2 for wide ones (CJK, most
// emoji), 0 for combining marks, -1 for what is not printable.
int CellWidth(char32_t c);

}  // namespace text
