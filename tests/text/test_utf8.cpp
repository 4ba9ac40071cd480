// UTF-8: well-formed and broken sequences, counting and cutting in characters, and the cells a
// character takes on a terminal.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "text/chars.h"
#include "text/utf8.h"

namespace text {
namespace {

TEST(Utf8, RoundTripsAndReplacesEveryBrokenByte) {
    const std::string mixed = "Aж€😀";
    EXPECT_EQ(DecodeUtf8(mixed), U"Aж€😀");
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
    // A lone continuation byte, a truncated sequence, an overlong form: one U+FFFD per byte.
    EXPECT_EQ(DecodeUtf8("a\x80"
                         "b"),
              U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("\xD0"), U"\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");
    EXPECT_EQ(CharCount("Пермаллой"), 9u);
    EXPECT_EQ(TruncateChars("Пермаллой", 4), "Перм");
}

// The bounds of each sequence length and the ways a sequence goes wrong: what the lenient
// decoding shows, what the strict check says, and the encoding of the bounds.
TEST(Utf8, WellFormedAtTheBoundsAndNothingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string shown;
        bool valid;
    } const cases[] = {
        {"empty", "", U"", true},
        {"last of one byte, first of two", "\x7F\xC2\x80", U"\x7F\u0080", true},
        {"last of two bytes, first of three", "\xDF\xBF\xE0\xA0\x80", U"\u07FF\u0800", true},
        {"last of three bytes, first of four", "\xEF\xBF\xBF\xF0\x90\x80\x80", U"\uFFFF\U00010000",
         true},
        {"the last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"lead byte past F4", "\xF5\x80", U"\uFFFD\uFFFD", false},
        {"three-byte overlong", "\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD", false},
        {"four-byte overlong", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
        {"last surrogate", "\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD", false},
        {"sequence cut by an ASCII byte",
         "\xE2\x82"
         "a",
         U"\uFFFD\uFFFDa", false},
        {"sequence cut by the end", "ok\xF0\x9F\x98", U"ok\uFFFD\uFFFD\uFFFD", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.shown) << c.what;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
        EXPECT_EQ(CharCount(c.bytes), c.shown.size()) << c.what;
        // Each bound encodes back in its own number of bytes (U+10000 in four).
        if (c.valid) {
            EXPECT_EQ(EncodeUtf8(c.shown), c.bytes) << c.what;
        }
    }
}

TEST(Utf8, TruncationKeepsTheBytesOfTheFirstCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t count;
        std::string kept;
    } const cases[] = {
        {"nothing", "абв", 0, ""},
        {"exactly all", "абв", 3, "абв"},
        {"more than there are", "аб", 8, "аб"},
        {"a four-byte character counts as one", "😀x€", 2, "😀x"},
        // A broken byte counts as one character, as it shows, and stays as it was.
        {"broken bytes",
         "a\x80\xC0\xAF"
         "b",
         3, "a\x80\xC0"},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncateChars(c.text, c.count), c.kept) << c.what;
}

// A screen shows one character per cell: the framework's characters must take one, and it must
// learn which take two or none.
TEST(CellWidth, FromTheLocaleOfTheTerminal) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale here";
    struct Case {
        char32_t c;
        int cells;
    } const cases[] = {{U'a', 1},  {U'Ж', 1}, {U'─', 1},      {U'▒', 1},  {U'►', 1},
                       {U'漢', 2}, {U'😀', 2}, {U'\u0301', 0}, {U'\t', -1}};
    for (const Case& c : cases) EXPECT_EQ(CellWidth(c.c), c.cells) << static_cast<int>(c.c);
    std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace text
