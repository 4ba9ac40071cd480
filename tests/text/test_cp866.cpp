// Code page 866 both ways, checked against glibc's own conversion of every byte, and which
// characters a text may hold.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "text/cp866.h"
#include "text/utf8.h"

namespace text {
namespace {

TEST(Cp866, CyrillicLettersAndSigns) {
    // П е р е г р е в, Ё ё, №, the box corner and the non-breaking space at the top.
    const std::string utf8 = "Перегрев Ёё № ┐\u00A0";
    const std::string bytes = "\x8F\xA5\xE0\xA5\xA3\xE0\xA5\xA2 \xF0\xF1 \xFC \xBF\xFF";
    EXPECT_EQ(ToCodePage866(utf8), bytes);
    EXPECT_EQ(FromCodePage866(bytes), utf8);
}

TEST(Cp866, EveryByteStandsForOneCharacterAndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = FromCodePage866(all);
    EXPECT_EQ(CharCount(utf8), 256u);
    const std::optional<std::string> back = ToCodePage866(utf8);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

// The conversion one character at a time, against iconv's UTF-32 for each byte.
TEST(Cp866, CharactersAgreeWithGlibcIconv) {
    iconv_t cd = iconv_open("UTF-32LE", "CP866");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "glibc has no CP866 converter here";
    for (int b = 0x00; b <= 0xFF; ++b) {
        char in[1] = {static_cast<char>(b)};
        char32_t out = 0;
        char* inp = in;
        char* outp = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1));
        EXPECT_EQ(FromCodePage866(static_cast<std::uint8_t>(b)), out) << "byte " << b;
        EXPECT_EQ(CodePage866Byte(out), b);
    }
    iconv_close(cd);
}

TEST(Cp866, RefusesWhatHasNoByteAndWhatIsNotUtf8) {
    for (const std::string& s : {std::string("1 €"), std::string("ab\xD0"), std::string("\xC0\xAF"),
                                 std::string("\U000E0041")})
        EXPECT_FALSE(ToCodePage866(s)) << s;
}

TEST(CanStore, KnowsWhichCharactersHaveAPlace) {
    struct Case {
        char32_t c;
        bool in;
    } cases[] = {{U'a', true},
                 {U'Ж', true},
                 {U'ё', true},
                 {U'№', true},
                 {U'░', true},
                 {U'€', false},
                 {U'😀', false},
                 {U'\t', false},
                 {U'ß', false},
                 {U'\x7F', false},
                 // The last byte, a C1 control (no byte: 0x80 is А), a tag character (which
                 // iconv turns into nothing), a surrogate.
                 {U'\u00A0', true},
                 {U'\u0080', false},
                 {U'\U000E0041', false},
                 {0xD800, false}};
    for (const Case& c : cases) EXPECT_EQ(CanStore(c.c), c.in) << static_cast<int>(c.c);
}

TEST(CanStore, FirstUnstorableIsWhereATextStops) {
    constexpr std::size_t npos = std::string_view::npos;
    struct Case {
        const char* what;
        std::string text;
        std::size_t at;
    } const cases[] = {
        {"empty", "", npos},
        {"numbers and letters", "1.5 Перегрев", npos},
        {"after a Cyrillic letter", "П€", 2},
        {"a control character", "12\t3", 2},
        {"a broken byte", "П\xD0", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstUnstorable(c.text), c.at) << c.what;
}

}  // namespace
}  // namespace text
