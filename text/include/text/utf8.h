// UTF-8, the encoding every text is held in: decoding (leniently for showing, strictly for
// checking), encoding, and lengths and prefixes counted in characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// What stands for a byte that does not begin a well-formed sequence.
inline constexpr char32_t kReplacement = U'\uFFFD';

// One sequence at a position: its code point and its length in bytes. The length is 0 where the
// bytes there are not well-formed UTF-8 (a stray or missing continuation byte, a cut-off
// sequence, an overlong form, a surrogate, a value past U+10FFFF).
struct Decoded {
    char32_t c = 0;
    std::size_t length = 0;
};
// pos must lie within s.
Decoded DecodeUtf8At(std::string_view s, std::size_t pos);

// Every byte that does not begin a well-formed sequence becomes kReplacement, one per byte, so a
// broken text still shows its length.
std::u32string DecodeUtf8(std::string_view s);
// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view s);

// Number of characters, counted as DecodeUtf8 counts them.
std::size_t CharCount(std::string_view utf8);
// The bytes of the first `count` characters (the whole text when it has no more).
std::string TruncateChars(std::string_view utf8, std::size_t count);

}  // namespace text
