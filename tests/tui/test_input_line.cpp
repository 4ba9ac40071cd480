// Input line editing: insertion, the length limit, code page 866, selection, overwrite, marks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "tui/help/help_window.h"

namespace tui {
namespace {

using testing::AppTest;

// Runs input lines inside real dialogs, with each script queued on the terminal before
// ExecuteDialog starts its modal loop. A DataRecord bound to local strings fills the lines when
// the dialog opens and writes them back only when it ends with OK, so cancelled tests look at the
// line itself from a Then() closure. The editing table runs through one test body; separate tests
// cover interruption by another modal window, scrolling with its marks, and disabled lines.
struct EditCase {
    const char* name;
    const char* initial;
    std::size_t maxChars;
    std::function<void(MemoryBackend&)> input;
    const char* text;
    std::size_t cursor;
};

// The line's text cells start at screen column 3, row 3.
constexpr int kTextX = 3;
// The dialog sits at the top left of the desktop, which begins under the menu bar: line row 2 in
// the dialog is screen row 3. Column 2 is kept for the left scroll mark, so text starts at 3.
constexpr int kRow = 3;

const EditCase kEditCases[] = {
    {"focus selects all, a typed character replaces it", "abc", 8,
     [](MemoryBackend& t) { t.Type("x"); }, "x", 1},
    {"End then typing appends", "abc", 8,
     [](MemoryBackend& t) {
         // End drops the selection made on focus; without it the first typed character would
         // replace "abc".
         t.Key(kbEnd);
         t.Type("de");
     },
     "abcde", 5},
    {"a character past the maximum is refused", "", 3, [](MemoryBackend& t) { t.Type("abcd"); },
     "abc", 3},
    {"characters outside code page 866 are refused", "", 8,
     [](MemoryBackend& t) { t.Type("a€😀бß"); }, "aб", 2},
    {"lengths count characters, not bytes", "", 8, [](MemoryBackend& t) { t.Type("Пермаллой"); },
     "Пермалло", 8},
    {"Home, Del, Right, Backspace", "abcd", 8,
     [](MemoryBackend& t) {
         // Home puts the cursor at 0, Del leaves "bcd", Right moves to 1, and Backspace removes
         // the "b", leaving "cd" with the cursor at 0.
         t.Keys({kbHome, kbDel, kbRight, kbBack});
     },
     "cd", 0},
    {"Ins toggles overwrite", "abcd", 8,
     [](MemoryBackend& t) {
         t.Keys({kbHome, kbIns});
         t.Type("XY");
     },
     "XYcd", 2},
    {"overwriting at the end still keeps the maximum", "abc", 3,
     [](MemoryBackend& t) {
         // At the end there is no character to overwrite, so typing would lengthen the text; the
         // limit of 3 has to hold in this mode too.
         t.Keys({kbEnd, kbIns});
         t.Type("d");
     },
     "abc", 3},
    {"Shift+Left selects, typing replaces the selection", "abcdef", 8,
     [](MemoryBackend& t) {
         t.Key(kbEnd);
         // The cursor moves from 6 to 4 and selects "ef"; "Z" takes their place, leaving the
         // cursor at 5.
         t.Key(kbLeft, kmShift);
         t.Key(kbLeft, kmShift);
         t.Type("Z");
     },
     "abcdZ", 5},
    {"Shift+Home then Backspace deletes the selection", "abcdef", 8,
     [](MemoryBackend& t) {
         // Left first steps back to 5, so Shift+Home selects "abcde" and leaves the "f" out.
         t.Keys({kbEnd, kbLeft});
         t.Key(kbHome, kmShift);
         t.Key(kbBack);
     },
     "f", 0},
    {"a full replacement is possible at the maximum", "abc", 3,
     [](MemoryBackend& t) { t.Type("x"); }, "x", 1},
    {"dragging the mouse selects", "abcdef", 8,
     [](MemoryBackend& t) {
         // The press lands before "b" and the release before "d", so the selection is "bc": its
         // end is exclusive.
         t.Mouse(evMouseDown, kTextX + 1, kRow);
         t.Mouse(evMouseMove, kTextX + 3, kRow);
         t.Mouse(evMouseUp, kTextX + 3, kRow);
         t.Type("X");
     },
     "aXdef", 2},
};

TEST_F(AppTest, InputLineEditing) {
    for (const EditCase& c : kEditCases) {
        auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 6}, "");
        // Insert returns a plain pointer while the dialog takes ownership. The dialog is given
        // away to ExecuteDialog, so the line may be read only while that call runs.
        auto* line = d->Insert(std::make_unique<InputLine>(Rect{2, 2, 14, 3}, c.maxChars));
        std::string field = c.initial;
        DataRecord rec;
        rec.Text(field);
        c.input(*term);
        std::string text;
        // No case expects 99, so the comparison fails if the closure below never ran.
        std::size_t cursor = 99;
        // Copies the state just before the closing keys, since the line cannot be read after
        // ExecuteDialog returns.
        term->Then([&] {
            text = line->Text();
            cursor = line->CursorPos();
        });
        term->Key(kbEnter);  // no default button: ignored
        term->Key(kbEsc);
        EXPECT_EQ(app->ExecuteDialog(std::move(d), &rec), cmCancel) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(cursor, c.cursor) << c.name;
        EXPECT_EQ(field, c.initial) << c.name << ": cancelled, the record is untouched";
    }
}

// Losing and regaining focus through a nested modal window must not select the text again. "0.5"
// followed by "5" has to give "0.55"; a new selection would leave just "5".
TEST_F(AppTest, TypingGoesOnWhereItStoodAfterAHelpWindowOrMessageBoxOverTheDialog) {
    struct Case {
        const char* name;
        std::function<void(Application&)> interrupt;
        std::uint16_t closeKey;
    } cases[] = {
        {"a help window",
         [](Application& a) { ExecuteHelpWindow(a, std::make_unique<HelpWindow>(nullptr, 0)); },
         kbEsc},
        {"a message box", [](Application& a) { MessageBox(a, "Сообщение", mfOKButton); }, kbEnter},
    };
    for (const Case& c : cases) {
        std::string from = "0.10", to = "0.50";
        DataRecord rec;
        rec.Text(from, 8).Text(to, 8);
        term->Type("0.5");
        // The closure does not return until the nested window closes. That window's own loop takes
        // the next key from the same script, so closeKey must come directly after it.
        term->Then([&] { c.interrupt(*app); });
        term->Key(c.closeKey);
        term->Type("5");
        // Chosen anew, a line still selects all: the next character replaces its text.
        term->Keys({kbTab, kbShiftTab});
        term->Then([&] { EXPECT_EQ(Text({26, 9, 37, 10}), " 0.55      \n") << c.name; });
        term->Type("7");
        term->Key(kbEnter);
        EXPECT_EQ(app->ExecuteDialog(testing::MakeTwoLineDialog(), &rec), cmOK) << c.name;
        EXPECT_EQ(from, "7") << c.name;
    }
}

// The line is 8 columns wide: one for each scroll mark and six for text. With the cursor after the
// tenth character, the text starts at "5", so that the cursor has the sixth cell to itself.
TEST_F(AppTest, InputLineShowsScrollMarksSelectionAndCursor) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 6}, "");
    d->Insert(std::make_unique<InputLine>(Rect{2, 2, 10, 3}, 20));
    std::string field = "0123456789";
    DataRecord rec;
    rec.Text(field);
    const Rect area{2, kRow, 10, kRow + 1};
    const std::map<std::uint8_t, char> legend = {{0x1F, 't'}, {0x2F, 'S'}, {0x1A, 'a'}};
    term->Then([&] {  // focused: all selected, scrolled to the end
        EXPECT_EQ(Text(area), "◄56789  \n");
        EXPECT_EQ(Shown().AttrPicture(area, legend), "aSSSSStt\n");
        EXPECT_TRUE(Shown().cursorVisible);
        // Left mark on column 2, then five characters on 3 to 7, so the cursor stands on column 8.
        EXPECT_EQ(Shown().cursor, (Point{2 + 6, kRow}));
    });
    term->Key(kbHome);
    term->Then([&] {
        EXPECT_EQ(Text(area), " 012345►\n");
        EXPECT_EQ(Shown().AttrPicture(area, legend), "ttttttta\n");
        EXPECT_EQ(Shown().cursor, (Point{3, kRow}));
    });
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d), &rec);
}

// The line shows six characters: its text scrolls only when the cursor would pass the last of
// them, by one character, and comes back when the cursor goes before the first one shown.
TEST_F(AppTest, InputLineScrollsWhenTheCursorPassesTheLastVisibleColumn) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 6}, "");
    auto* line = d->Insert(std::make_unique<InputLine>(Rect{2, 2, 10, 3}, 20));
    std::vector<std::size_t> first;
    // Queues a closure instead of reading at once, so each value is taken after the key queued
    // just before it has been handled.
    auto record = [&] { term->Then([&] { first.push_back(line->FirstPos()); }); };
    for (const char c : std::string("0123456")) {
        term->Type(std::string(1, c));
        record();
    }
    term->Key(kbHome);
    record();
    for (int i = 0; i < 7; ++i) {
        term->Key(kbRight);
        record();
    }
    // Six steps bring the cursor from 7 to 1. The view stays at 2 until the cursor goes below it,
    // then follows to 1; the seventh step takes both to 0.
    term->Keys({kbLeft, kbLeft, kbLeft, kbLeft, kbLeft, kbLeft});
    record();
    term->Key(kbLeft);
    record();
    term->Then([&] { EXPECT_EQ(Text({2, kRow, 10, kRow + 1}), " 012345►\n"); });
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d));
    EXPECT_EQ(first, (std::vector<std::size_t>{0, 0, 0, 0, 0, 1, 2,  // typing
                                               0,                    // Home
                                               0, 0, 0, 0, 0, 1, 2,  // Right to the end
                                               1, 0}));              // Left back to the start
}

TEST_F(AppTest, ADisabledInputLineIsShownFromItsStartButNeverFocused) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 7}, "");
    auto addDisabled = [&](int y) {
        auto off = std::make_unique<InputLine>(Rect{2, y, 14, y + 1}, 15);
        // Disabled before insertion, so the dialog never holds it as a line that could take the
        // focus.
        off->SetState(sfDisabled, true);
        return d->Insert(std::move(off));
    };
    auto* line = addDisabled(2);
    addDisabled(3);
    addDisabled(4);
    d->Insert(std::make_unique<Button>(Rect{20, 2, 30, 4}, "OK", cmOK, bfDefault));
    // Short, exactly the width of the text cells, longer than that.
    std::string shortText = "1.250", full = "0.00012345", longer = "12345.6789012";
    DataRecord rec;
    rec.Text(shortText).Text(full).Text(longer);
    // Aims at the first disabled line; neither the click nor the "9" after it may focus or change
    // it.
    term->Click(kTextX + 1, kRow);
    term->Type("9");
    term->Then([&] {
        EXPECT_FALSE(line->GetState(sfFocused));
        EXPECT_EQ(Text({2, kRow, 14, kRow + 3}),
                  " 1.250      \n"
                  " 0.00012345 \n"
                  " 12345.6789►\n");
    });
    // Enter presses the default button, so the record is written back this time, and the strings
    // must still come out unchanged.
    term->Key(kbEnter);
    EXPECT_EQ(app->ExecuteDialog(std::move(d), &rec), cmOK);
    EXPECT_EQ(shortText, "1.250");
    EXPECT_EQ(longer, "12345.6789012");
}

}  // namespace
}  // namespace tui
