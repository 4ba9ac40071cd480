// "~x~" markup, letter case, keyboard layout and printable substitutes.
#include "tui/terminal/text.h"

#include "text/chars.h"
#include "text/utf8.h"

namespace tui {

char32_t Printable(char32_t c) {
    if (text::IsControl(c)) return text::kReplacement;
    // Marks that take no column or reorder the text around them (a right-to-left override
    // would turn the rest of a name round), code points that are no characters.
    if (c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return text::kReplacement;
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
    return static_cast<int>(text::CharCount(StripTildes(marked)));
}

char32_t ShortcutOf(std::string_view marked) {
    const auto p = marked.find('~');
    if (p == std::string_view::npos || p + 1 >= marked.size()) return 0;
    const std::u32string rest = text::DecodeUtf8(marked.substr(p + 1));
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
