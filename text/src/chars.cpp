// The cells of a character, from the C library.
#include "text/chars.h"

#include <cwchar>

namespace text {

static_assert(sizeof(wchar_t) == sizeof(char32_t), "wchar_t holds a code point (glibc: UCS-4)");

int CellWidth(char32_t c) { return ::wcwidth(static_cast<wchar_t>(c)); }

}  // namespace text
