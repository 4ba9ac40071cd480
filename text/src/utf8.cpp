// UTF-8 decoding, validation, encoding, counting and truncation.
#include "text/utf8.h"

namespace text {

// Returns the character and the bytes it takes, or length 0 when no well-formed sequence starts at
// pos. The callers here test that length. pos must be below s.size(), as s[pos] is read unchecked.
Decoded DecodeUtf8At(std::string_view s, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;  // the smallest value that needs this many bytes: below it is overlong
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return {};
    }
    // pos is below s.size(), so the subtraction cannot wrap, and a sequence cut off by the end is
    // refused before the loop reads past it.
    if (len > s.size() - pos) return {};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) return {};
        // Each continuation byte adds six low bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    // C0 80 yields 0, below its min of 0x80, and is refused; four bytes could reach 0x1FFFFF,
    // hence the upper limit.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, len};
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const Decoded d = DecodeUtf8At(s, pos);
        out += d.length ? d.c : kReplacement;
        // Skipping a single byte after a failure lets decoding resume at once: E2 82 41 becomes
        // two replacements and "A".
        pos += d.length ? d.length : 1;
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t len = DecodeUtf8At(s, pos).length;
        // Adding a length of 0 would loop forever.
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // 0x20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

namespace {

// The bytes the character at pos takes: its sequence, or the one byte that begins none.
std::size_t CharBytes(std::string_view s, std::size_t pos) {
    const std::size_t len = DecodeUtf8At(s, pos).length;
    return len ? len : 1;
}

}  // namespace

// Steps as DecodeUtf8 does, so the count equals the length of its result.
std::size_t CharCount(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += CharBytes(utf8, pos)) ++n;
    return n;
}

std::string TruncateChars(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    // Moves by whole characters, so the cut never splits a valid sequence; shorter text comes back
    // whole.
    for (; count > 0 && pos < utf8.size(); --count) pos += CharBytes(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

}  // namespace text
