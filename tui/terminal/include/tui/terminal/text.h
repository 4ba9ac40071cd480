// The framework's own text helpers: "~x~" shortcut markup, letter case, the keyboard layout
// behind Alt shortcuts and the substitute a cell shows for a control character. UTF-8 and code
// page 866 are the text library's (text/).
#pragma once

#include <string>
#include <string_view>

namespace tui {

// What a cell shows for a character that must never reach the terminal raw: U+FFFD for a
// control character (C0, DEL, C1), an invisible or reordering mark (such as U+202E), or a
// code point that is no character.
char32_t Printable(char32_t c);

char32_t ToUpper(char32_t c);

// "~x~" markup: the text without tildes, its width, and the shortcut letter (0 when none).
std::string StripTildes(std::string_view marked);
int MarkedWidth(std::string_view marked);
char32_t ShortcutOf(std::string_view marked);

// Latin letter on the same physical key (Russian ЙЦУКЕН layout over QWERTY), upper case;
// Latin letters map to themselves in upper case; anything else to 0.
char32_t PhysicalLatinKey(char32_t c);

}  // namespace tui
