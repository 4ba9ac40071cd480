// Text helpers shared by the views: UTF-8 decoding and encoding, the code page 866 repertoire,
// "~x~" shortcut markup, letter case and the keyboard layout behind Alt shortcuts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

// Invalid bytes decode to U+FFFD, one per byte, so a broken name still shows its length.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t c);
// Number of characters (code points after decoding).
std::size_t CharCount(std::string_view utf8);
// The first `count` characters of a UTF-8 text.
std::string TruncateChars(std::string_view utf8, std::size_t count);

// True when the character has a place in code page 866 (the printable part: 0x20..0xFF).
bool InCodePage866(char32_t c);
// The code page 866 byte of a character, or 0 when it has none.
std::uint8_t ToCodePage866(char32_t c);
char32_t FromCodePage866(std::uint8_t byte);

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
