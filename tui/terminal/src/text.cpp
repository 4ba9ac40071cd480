// UTF-8, code page 866, "~x~" markup, letter case and keyboard layout helpers.
#include "tui/terminal/text.h"

#include <array>

namespace tui {
namespace {

// Code page 866, bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kCp866High = {
    U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З',      U'И', U'Й', U'К', U'Л', U'М', U'Н', U'О',
    U'П', U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц',      U'Ч', U'Ш', U'Щ', U'Ъ', U'Ы', U'Ь', U'Э',
    U'Ю', U'Я', U'а', U'б', U'в', U'г', U'д', U'е',      U'ж', U'з', U'и', U'й', U'к', U'л', U'м',
    U'н', U'о', U'п', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'р', U'с',      U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш',
    U'щ', U'ъ', U'ы', U'ь', U'э', U'ю', U'я', U'Ё',      U'ё', U'Є', U'є', U'Ї', U'ї', U'Ў', U'ў',
    U'°', U'∙', U'·', U'√', U'№', U'¤', U'■', U'\u00A0',
};

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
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

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            out += b0;
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2, c = b0 & 0x1F, min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, c = b0 & 0x0F, min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, c = b0 & 0x07, min = 0x10000;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (b & 0x3F);
        }
        if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (ok) {
            out += c;
            i += static_cast<std::size_t>(len);
        } else {
            out += U'\uFFFD';
            ++i;
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

std::size_t CharCount(std::string_view utf8) { return DecodeUtf8(utf8).size(); }

std::string TruncateChars(std::string_view utf8, std::size_t count) {
    std::u32string t = DecodeUtf8(utf8);
    if (t.size() <= count) return std::string(utf8);
    t.resize(count);
    return EncodeUtf8(t);
}

std::uint8_t ToCodePage866(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    if (c < 0x80) return 0;
    for (std::size_t i = 0; i < kCp866High.size(); ++i)
        if (kCp866High[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return 0;
}

bool InCodePage866(char32_t c) { return ToCodePage866(c) != 0; }

char32_t FromCodePage866(std::uint8_t byte) {
    if (byte >= 0x80) return kCp866High[byte - 0x80];
    return byte;
}

char32_t Printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return U'\uFFFD';
    // Marks that take no column or reorder the text around them (a right-to-left override
    // would turn the rest of a name round), code points that are no characters.
    if (c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return U'\uFFFD';
    return c;
}

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= U'а' && c <= U'я') return c - 32;
    if (c == U'ё') return U'Ё';
    return c;
}

std::string StripTildes(std::string_view marked) {
    std::string out;
    for (char c : marked)
        if (c != '~') out += c;
    return out;
}

int MarkedWidth(std::string_view marked) {
    return static_cast<int>(CharCount(StripTildes(marked)));
}

char32_t ShortcutOf(std::string_view marked) {
    const auto p = marked.find('~');
    if (p == std::string_view::npos || p + 1 >= marked.size()) return 0;
    const std::u32string rest = DecodeUtf8(marked.substr(p + 1));
    if (rest.empty() || rest[0] == U'~') return 0;
    return rest[0];
}

char32_t PhysicalLatinKey(char32_t c) {
    c = ToUpper(c);
    if (c >= U'A' && c <= U'Z') return c;
    // Upper-case Russian letters in the order of the Latin keys A..Z they share.
    static constexpr std::u32string_view kRussianByLatin = U"ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ";
    const auto p = kRussianByLatin.find(c);
    if (p != std::u32string_view::npos) return U'A' + static_cast<char32_t>(p);
    return 0;
}

}  // namespace tui
