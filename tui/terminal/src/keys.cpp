// Scan codes of the letter keys and the Alt+letter key words.
#include "tui/terminal/keys.h"

#include "tui/terminal/text.h"

namespace tui {

// Takes capitals only: a lower-case letter gives 0, like anything else outside A..Z.
std::uint8_t ScanCodeOfLetter(char32_t upperLatin) {
    static constexpr std::uint8_t kScan[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    if (upperLatin < U'A' || upperLatin > U'Z') return 0;
    return kScan[upperLatin - U'A'];
}

std::uint16_t AltCodeOf(char32_t letter) {
    if (letter >= U'1' && letter <= U'9')
        return static_cast<std::uint16_t>(kbAlt1 + (letter - U'1') * 0x100);
    // Zero is handled apart because its key comes after 9, not before 1.
    if (letter == U'0') return kbAlt0;
    // Looks up the key's position, so Alt+ч on a Russian layout gives the word of Alt+X, 0x2D00.
    const char32_t latin = PhysicalLatinKey(letter);
    if (latin == 0) return 0;
    return static_cast<std::uint16_t>(ScanCodeOfLetter(latin) << 8);
}

}  // namespace tui
