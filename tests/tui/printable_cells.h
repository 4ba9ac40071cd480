// A check for screen tests: what the cells hold can go to a real terminal as it is.
#pragma once

#include <string>

#include "tui/terminal/screen.h"

namespace trafo_test {

// The first cell holding a control character (C0, DEL, C1), a mark that reorders text (U+202A
// to U+202E) or a code point that is no character, as "x,y: U+XXXX"; empty when there is none.
inline std::string UnprintableCell(const tui::Screen& s) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const char32_t c = s.At(x, y).ch;
            if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
                (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
                return std::to_string(x) + "," + std::to_string(y) + ": U+" +
                       std::to_string(static_cast<unsigned long>(c));
        }
    return {};
}

}  // namespace trafo_test
