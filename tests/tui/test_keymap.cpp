// Translation of ncurses key reports into key words.
#include <gtest/gtest.h>

#include "tui/terminal/keymap.h"
#include "tui/terminal/keys.h"

namespace tui {
namespace {

namespace ck = curses_key;

// Feeds single curses reports to TranslateCursesKey and compares the key word, the modifiers and
// the character it returns. The table is the specification: one row per kind of report, with name
// used only to label failures. A word of 0 means that the report has no key word, and a ch of 0
// that it carries no character.
struct KeyCase {
    const char* name;
    int code;
    // Tells a curses key code from a character code; both arrive in the same integer.
    bool functionKey;
    bool alt;
    // Identifies extended keys, whose numbers have no constant here: "kLFT5" is Ctrl+Left, while
    // an unknown name gives no key at all.
    const char* cursesName;
    std::uint16_t word;
    std::uint8_t mods;
    char32_t ch;
};

// Function keys come in banks of twelve: F18 is 12 + 6, Shift+F6; F29 is 24 + 5, Ctrl+F5; F51 is
// 48 + 3, Alt+F3. Alt with a Cyrillic letter goes by the key it shares with a Latin one.
const KeyCase kCases[] = {
    {"F1", ck::F0 + 1, true, false, "", kbF1, 0, 0},
    {"F10", ck::F0 + 10, true, false, "", kbF10, 0, 0},
    {"F12", ck::F0 + 12, true, false, "", kbF12, 0, 0},
    {"Shift+F6 as F18", ck::F0 + 18, true, false, "", kbShiftF6, kmShift, 0},
    {"Ctrl+F5 as F29", ck::F0 + 29, true, false, "", kbCtrlF5, kmCtrl, 0},
    {"Alt+F3 as F51", ck::F0 + 51, true, false, "", kbAltF3, kmAlt, 0},
    {"Esc then F3", ck::F0 + 3, true, true, "", kbAltF3, kmAlt, 0},
    {"Shift+Tab", ck::BackTab, true, false, "", kbShiftTab, kmShift, 0},
    {"Up", ck::Up, true, false, "", kbUp, 0, 0},
    {"PgDn", ck::NextPage, true, false, "", kbPgDn, 0, 0},
    {"Ins", ck::InsertChar, true, false, "", kbIns, 0, 0},
    {"Del", ck::DeleteChar, true, false, "", kbDel, 0, 0},
    {"Backspace key", ck::Backspace, true, false, "", kbBack, 0, 0},
    {"Shift+Left", ck::ShiftLeft, true, false, "", kbLeft, kmShift, 0},
    {"Shift+End", ck::ShiftEnd, true, false, "", kbEnd, kmShift, 0},
    {"Ctrl+Left by name", 0x222, true, false, "kLFT5", kbCtrlLeft, kmCtrl, 0},
    {"Shift+Up by name", 0x237, true, false, "kUP2", kbUp, kmShift, 0},
    {"unknown extended key", 0x240, true, false, "kxyz", 0, 0, 0},
    {"Esc", 27, false, false, "", kbEsc, 0, 0},
    {"Enter", 13, false, false, "", kbEnter, 0, 0},
    {"Tab", 9, false, false, "", kbTab, 0, 0},
    {"DEL byte as Backspace", 127, false, false, "", kbBack, 0, 0},
    {"Space", 32, false, false, "", kbSpace, 0, U' '},
    {"Ctrl+A", 1, false, false, "", 0x1E01, kmCtrl, 0},
    {"Latin letter", 'a', false, false, "", 0x0061, 0, U'a'},
    {"Cyrillic letter has its 866 byte", U'з', false, false, "", 0x00A7, 0, U'з'},
    {"character outside 866", U'€', false, false, "", 0, 0, U'€'},
    {"Alt+X", 'x', false, true, "", kbAltX, kmAlt, 0},
    {"Alt+з is Alt+P", U'з', false, true, "", kbAltP, kmAlt, 0},
    {"Alt+Х (Cyrillic) is Alt+[ key, no word", U'х', false, true, "", 0, kmAlt, U'х'},
    {"Alt+3", '3', false, true, "", 0x7A00, kmAlt, 0},
};

TEST(CursesKeys, TranslateToKeyWords) {
    for (const KeyCase& c : kCases) {
        const KeyEvent k = TranslateCursesKey(c.code, c.functionKey, c.alt, c.cursesName);
        EXPECT_EQ(k.code, c.word) << c.name;
        EXPECT_EQ(k.mods, c.mods) << c.name;
        EXPECT_EQ(k.ch, c.ch) << c.name;
    }
}

}  // namespace
}  // namespace tui
