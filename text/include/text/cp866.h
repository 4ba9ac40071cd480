// Code page 866, the encoding of the data files, both ways, and the one answer to "can this
// character be stored": the input line admits exactly the characters a data file can store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// False where the C library has no converter for the code page; the bytes below 0x80 (ASCII,
// where the numbers live) then still convert both ways, and nothing else.
bool CodePage866Available();

// The character a byte stands for. Every byte stands for one, control characters included.
char32_t FromCodePage866(std::uint8_t byte);
// A text of code page 866 bytes as UTF-8; it cannot fail.
std::string FromCodePage866(std::string_view bytes);

// The byte of a character, or -1 when the code page has no place for it.
int CodePage866Byte(char32_t c);
// The code page 866 bytes of a UTF-8 text; nothing when it is not UTF-8 or holds a character
// without a byte.
std::optional<std::string> ToCodePage866(std::string_view utf8);

// True when a text of the program may hold the character and a data file can store it: a
// printable character (not a control, which would break the file's lines) with a byte in the
// code page.
bool CanStore(char32_t c);
// Where a UTF-8 text stops being storable: the first byte that does not begin a well-formed
// sequence, or that begins a character CanStore refuses; npos when the whole text can be stored.
std::size_t FirstUnstorable(std::string_view utf8);

}  // namespace text
