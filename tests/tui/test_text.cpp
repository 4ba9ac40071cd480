// Shortcut markup, keyboard layout, static text layout and the wording of the framework's
// messages.
#include <gtest/gtest.h>

#include "tui/terminal/keys.h"
#include "tui/terminal/text.h"
#include "tui/terminal/texts.h"
#include "tui/views/static_text.h"

namespace tui {
namespace {

// Text between a pair of tildes is the shortcut, and the tildes take no room. MarkedWidth counts
// characters, not UTF-8 bytes: F3 (2), a blank (1) and Загрузка (8) make 11.
TEST(Shortcuts, MarkupAndLayouts) {
    EXPECT_EQ(ShortcutOf("Па~р~аметры"), U'р');
    EXPECT_EQ(ShortcutOf("Выход"), 0u);
    EXPECT_EQ(StripTildes("O~K~"), "OK");
    EXPECT_EQ(MarkedWidth("~F3~ Загрузка"), 11);
    struct Case {
        char32_t letter;
        std::uint16_t alt;
    } cases[] = {{U'з', kbAltP}, {U'З', kbAltP}, {U'p', kbAltP}, {U'X', kbAltX}, {U'ч', kbAltX},
                 {U'ф', kbAltA}, {U'я', kbAltZ}, {U'1', kbAlt1}, {U'0', kbAlt0}, {U'!', 0}};
    // A Cyrillic letter of either case yields the code of the Latin key it shares: з and З sit on
    // P, ч on X. A character without an Alt code, here !, gives 0.
    for (const Case& c : cases) EXPECT_EQ(AltCodeOf(c.letter), c.alt) << static_cast<int>(c.letter);
}

TEST(StaticTextLayout, CentresBreaksAndWraps) {
    struct Case {
        const char* name;
        const char* text;
        int width;
        std::vector<std::pair<int, std::u32string>> lines;
    } cases[] = {
        {"centred lines",
         "\x03"
         "ab\r\x03"
         "abcd",
         10,
         {{4, U"ab"}, {3, U"abcd"}}},
        {"break only", "one\rtwo", 10, {{0, U"one"}, {0, U"two"}}},
        {"wrap at a blank", "alpha beta gamma", 11, {{0, U"alpha beta"}, {0, U"gamma"}}},
        {"long word cut", "abcdefgh", 3, {{0, U"abc"}, {0, U"def"}, {0, U"gh"}}},
        // A path longer than the width breaks after a '/', never inside a name; one that fits
        // a line goes to a line of its own; a name longer than the width is still cut.
        {"path longer than a line",
         "file /home/user/reports/a.out exists",
         16,
         {{0, U"file /home/user/"}, {0, U"reports/a.out"}, {0, U"exists"}}},
        {"path that fits a line", "file /home/a.out", 12, {{0, U"file"}, {0, U"/home/a.out"}}},
        {"path without a blank", "/usr/share/trafo", 12, {{0, U"/usr/share/"}, {0, U"trafo"}}},
        {"slash at the very start", "/abcdef", 4, {{0, U"/abc"}, {0, U"def"}}},
        {"centred wrap",
         "\x03"
         "aa bb cc",
         5,
         {{0, U"aa bb"}, {1, U"cc"}}},
        // Blanks written at the end of a centred line count in its width.
        {"centred with a trailing blank",
         "\x03"
         "abc \r\x03"
         "abc",
         8,
         {{2, U"abc "}, {2, U"abc"}}},
    };
    for (const Case& c : cases) {
        const std::vector<TextLine> got = LayoutText(c.text, c.width);
        ASSERT_EQ(got.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].column, c.lines[i].first) << c.name << " line " << i;
            EXPECT_EQ(got[i].text, c.lines[i].second) << c.name << " line " << i;
        }
    }
}

// Every message of the framework is a sentence: it ends with a full stop or a question mark,
// names a file or folder in «…» and writes «еще» one way. The one it has always said about a
// help file that cannot be opened stays as it was.
TEST(Texts, MessagesAreSentencesWithTheirNamesInQuotes) {
    const char* const messages[] = {
        texts::kScreenTooSmall,     texts::kScreenSizeNow,   texts::kNoTerminal,
        texts::kNoCursorAddressing, texts::kNoName,          texts::kBadCharacter,
        texts::kNameTooLong,        texts::kPathTooLong,     texts::kWildcardInFolder,
        texts::kNoSuchFolder,       texts::kNotAFolder,      texts::kNoSuchFile,
        texts::kNotARegularFile,    texts::kNoAccess,        texts::kCannotReadFolder,
        texts::kCannotSaveIn,       texts::kReplaceQuestion, texts::kFileReadOnly,
        texts::kNoHelpTopic,        texts::kHelpReadError,   texts::kHelpIsFolder,
        texts::kHelpNotRegular,     texts::kHelpTooLarge,
    };
    for (const std::string m : messages) {
        EXPECT_TRUE(m.back() == '.' || m.back() == '?') << m;
        EXPECT_EQ(m.find('"'), std::string::npos) << m;
        EXPECT_EQ(m.find("ещё"), std::string::npos) << m;
        // A name (the first %s, where the text has one that is no count) stands in «…».
        if (const std::size_t at = m.find("%s"); at != std::string::npos && at >= 2) {
            EXPECT_EQ(m.substr(at - 2, 6), "«%s»") << m;
        }
    }
    EXPECT_EQ(std::string(texts::kHelpMoreErrors).find("ещё"), std::string::npos);
    // A help file's fault quotes the text it names as the messages do.
    EXPECT_NE(std::string(texts::kHelpBadContext).find("«%s»"), std::string::npos);
    // The folder a file cannot be saved into is missing in the words of the listing's message.
    EXPECT_NE(std::string(texts::kNoSuchFolder).find("не найдена"), std::string::npos);
    EXPECT_EQ(std::string(texts::kFolderMissing), "папка не найдена");
    EXPECT_STREQ(texts::kHelpCannotOpen, "Невозможно открыть файл помощи %s");
}

}  // namespace
}  // namespace tui
