// Code page 866 <-> UTF-8: the letters the program's texts use, every byte of the code page, and
// the characters it has no place for.
#include <gtest/gtest.h>

#include <string>

#include "run/cp866.h"
#include "run/records.h"

namespace {

using trafo::from_cp866;
using trafo::to_cp866;

TEST(Cp866, CyrillicLettersAndSigns) {
    // П е р е г р е в, Ё ё, №, the box corner and the non-breaking space at the top.
    const std::string utf8 = "Перегрев Ёё № ┐\u00A0";
    const std::string bytes = "\x8F\xA5\xE0\xA5\xA3\xE0\xA5\xA2 \xF0\xF1 \xFC \xBF\xFF";
    std::string out;
    ASSERT_TRUE(to_cp866(utf8, out)) << to_cp866(utf8, out).message();
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(from_cp866(bytes), utf8);
}

TEST(Cp866, EveryByteStandsForOneCharacterAndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = from_cp866(all);
    EXPECT_EQ(trafo::utf8_length(utf8), 256u);
    std::string back;
    ASSERT_TRUE(to_cp866(utf8, back)) << to_cp866(utf8, back).message();
    EXPECT_EQ(back, all);
}

TEST(Cp866, RefusesWhatTheCodePageCannotHoldAndNamesIt) {
    struct Case {
        const char* what;
        std::string text;
        const char* in_message;
    } const cases[] = {
        {"euro sign after ASCII and Cyrillic", "1.5 кг €", "«€» (U+20AC)"},
        {"Latin letter with accent", "é", "«é» (U+00E9)"},
        {"outside the Basic Multilingual Plane", "ok \U0001F600", "(U+1F600)"},
        {"cut-off UTF-8 sequence", "ab\xD0", "0xD0"},
        {"overlong encoding", "\xC0\xAF", "0xC0"},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        const trafo::Status st = to_cp866(c.text, out);
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_NE(st.message().find(c.in_message), std::string::npos)
            << c.what << ": " << st.message();
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

}  // namespace
