// Controls drawn on the in-memory screen in their states: buttons, labels, static text, radio
// buttons, scroll bars, list box, history button.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tui {
namespace {

using testing::AppTest;

// Dialogs here sit at the desktop's top-left corner: dialog (x, y) is screen (x, y + 1).
constexpr int kTop = 1;

// AttrPicture writes one letter per cell, looked up here by the cell's attribute byte. In the
// pictures below n, d, f and x are a normal, default, focused and disabled face, and h is the
// shortcut letter. A button's shadow has the same attribute as the dialog around it, so both read
// as '.' and only ToString tells them apart.
const std::map<std::uint8_t, char> kButtonLegend = {
    {0x70, '.'}, {0x20, 'n'}, {0x2B, 'd'}, {0x2F, 'f'}, {0x78, 'x'}, {0x2E, 'h'}, {0x1F, 'i'}};

// Key and Snap only queue steps, which take effect in order while ExecuteDialog runs, so the whole
// script has to stand before that call. The focus goes line, "Ноль", "Умолч", line, with one
// snapshot at each stop.
TEST_F(AppTest, ButtonsShowNormalDefaultFocusedAndDisabledFaces) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 60, 8}, "Кнопки");
    // Goes in first to have the focus at the start: the default face shows only while no other
    // button is focused.
    d->Insert(std::make_unique<InputLine>(Rect{2, 1, 12, 2}, 5));
    d->Insert(std::make_unique<Button>(Rect{2, 3, 14, 5}, "~Н~оль", 100, bfNormal));
    d->Insert(std::make_unique<Button>(Rect{16, 3, 28, 5}, "Умолч", cmOK, bfDefault));
    auto off = std::make_unique<Button>(Rect{30, 3, 42, 5}, "Нет", 101, bfNormal);
    off->SetState(sfDisabled, true);
    d->Insert(std::move(off));
    // Right and bottom edges are exclusive, so this is 40 x 2 cells. Each 12-column button is 11
    // columns of face and one of shadow, with two columns between neighbours.
    const Rect area{2, 3 + kTop, 42, 5 + kTop};
    Snap();
    term->Key(kbTab);
    Snap();
    term->Key(kbTab);
    Snap();
    term->Key(kbTab);  // past the disabled button, back to the line
    Snap();
    app->ExecuteDialog(std::move(d));
    // ASSERT, not EXPECT: with fewer snapshots the indexing below would read past the end of the
    // vector.
    ASSERT_EQ(snaps.size(), 4u);

    EXPECT_EQ(snaps[0].ToString(area),
              "   Ноль    ▄     Умолч   ▄      Нет    ▄\n"
              " ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀\n");
    // The input line has the focus: the default button shows as default.
    EXPECT_EQ(snaps[0].AttrPicture(area, kButtonLegend),
              "nnnhnnnnnnn...ddddddddddd...xxxxxxxxxxx.\n"
              "........................................\n");
    // A focused button takes the default role: the default button looks normal meanwhile.
    EXPECT_EQ(snaps[1].AttrPicture(area, kButtonLegend),
              "fffhfffffff...nnnnnnnnnnn...xxxxxxxxxxx.\n"
              "........................................\n");
    // Focus on the default button itself: the focused face wins over the default one, and "Ноль"
    // is back to normal.
    EXPECT_EQ(snaps[2].AttrPicture(area, kButtonLegend),
              "nnnhnnnnnnn...fffffffffff...xxxxxxxxxxx.\n"
              "........................................\n");
    EXPECT_EQ(snaps[3].AttrPicture(area, kButtonLegend), snaps[0].AttrPicture(area, kButtonLegend));
}

// The button is the only control, so it has the focus and Space presses it. The press also ends
// the dialog, so the pressed face is looked up in the frame kept during the pause, not in a queued
// snapshot.
TEST_F(AppTest, APressedButtonMovesItsFaceOneColumnRightForAMoment) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 30, 6}, "");
    d->Insert(std::make_unique<Button>(Rect{2, 2, 14, 4}, "Пуск", cmOK, bfDefault));
    term->Key(kbSpace);
    EXPECT_EQ(app->ExecuteDialog(std::move(d)), cmOK);
    ASSERT_EQ(term->PausedFrames().size(), 1u);
    const Screen& down = term->PausedFrames()[0];
    const Rect area{2, 2 + kTop, 14, 4 + kTop};
    // The 11-column face moves from columns 0-10 to 1-11, over the side shadow, and the shadow row
    // below goes blank. The four-letter title therefore starts at column 4, where "Ноль" in the
    // test above starts at 3.
    EXPECT_EQ(down.ToString(area), "    Пуск    \n            \n");
    EXPECT_EQ(down.AttrPicture(area, kButtonLegend), ".fffffffffff\n............\n");
}

TEST_F(AppTest, LabelsLightWithTheirControlAndFocusIt) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 8}, "");
    auto* a = d->Insert(std::make_unique<InputLine>(Rect{10, 1, 20, 2}, 5));
    d->Insert(std::make_unique<Label>(Rect{1, 1, 10, 2}, "~А~льфа", a));
    auto* b = d->Insert(std::make_unique<InputLine>(Rect{10, 3, 20, 4}, 5));
    d->Insert(std::make_unique<Label>(Rect{1, 3, 10, 4}, "~Б~ета", b));
    d->Insert(std::make_unique<Label>(Rect{1, 5, 20, 6}, "Заголовок"));
    const Rect area{1, 1 + kTop, 10, 4 + kTop};
    // An unlit label has the attribute of the dialog background, so of its text only the shortcut
    // letter stands out in the picture. A lit label is L across its full nine columns, padding
    // included, but its shortcut letter stays h.
    const std::map<std::uint8_t, char> legend = {{0x70, '.'}, {0x7F, 'L'}, {0x7E, 'h'}};
    Snap();
    term->Click(3, 3 + kTop);  // on the second label
    Snap();
    term->Key(kbAltF);  // Alt+А, on the key of Latin F
    Snap();
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d));
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].ToString(area), " Альфа   \n         \n Бета    \n");
    EXPECT_EQ(snaps[0].AttrPicture(area, legend), "LhLLLLLLL\n.........\n.h.......\n");
    EXPECT_EQ(snaps[1].AttrPicture(area, legend), ".h.......\n.........\nLhLLLLLLL\n");
    EXPECT_EQ(snaps[2].AttrPicture(area, legend), snaps[0].AttrPicture(area, legend));
}

TEST_F(AppTest, StaticTextCentresAndBreaksLines) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 30, 7}, "");
    // \r ends a line and a leading \x03 centres the one that follows, including the lines it wraps
    // into. In 20 columns the 9-letter heading gets (20 - 9) / 2 = 5 spaces before it, and the 15
    // characters before the wrap get 2. A hex escape takes in every hex digit after it, so text
    // starting with a digit or a Latin a-f would need a split literal after \x03.
    d->Insert(std::make_unique<StaticText>(
        Rect{2, 1, 22, 5}, "\x03Заголовок\rслева\r\x03длинная строка, которая переносится"));
    term->Then([&] {
        EXPECT_EQ(Text({2, 1 + kTop, 22, 5 + kTop}),
                  "     Заголовок      \n"
                  "слева               \n"
                  "  длинная строка,   \n"
                  "которая переносится \n");
    });
    app->ExecuteDialog(std::move(d));
}

const std::map<std::uint8_t, char> kRadioLegend = {
    {0x70, '.'}, {0x30, 'n'}, {0x3F, 'H'}, {0x3E, 'h'}, {0x38, 'x'}};

// Four items in two rows make two columns, filled downwards, so an item's index is column * 2 +
// row. The first column is 11 cells wide, six more than its longest name, and the last one runs to
// the right edge of the group.
TEST_F(AppTest, RadioButtonsMarkTheirValueAndFlowIntoColumns) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 8}, "");
    auto* r = d->Insert(std::make_unique<RadioButtons>(
        Rect{2, 2, 30, 4}, std::vector<std::string>{"~а~льфа", "бета", "гамма", "дельта"}));
    r->SetHelpCtx(1039);
    const Rect area{2, 2 + kTop, 30, 4 + kTop};
    std::vector<std::pair<int, std::uint16_t>> seen;  // highlighted item and help context
    // The group belongs to the dialog handed to ExecuteDialog, so its value is copied out by a
    // queued step while the dialog is open.
    auto record = [&] { term->Then([&] { seen.emplace_back(r->Value(), app->GetHelpCtx()); }); };
    Snap();
    record();
    term->Key(kbDown);
    record();
    term->Key(kbRight);  // to the next column
    Snap();
    record();
    term->Key(kbUp);  // wraps within the list
    record();
    term->Click(3 + 2, 3 + kTop);  // "бета"
    record();
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d));

    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_EQ(snaps[0].ToString(area),
              " (•) альфа  ( ) гамма       \n"
              " ( ) бета   ( ) дельта      \n");
    EXPECT_EQ(snaps[0].AttrPicture(area, kRadioLegend),
              "HHHHHhHHHHHnnnnnnnnnnnnnnnnn\n"
              "nnnnnnnnnnnnnnnnnnnnnnnnnnnn\n");
    EXPECT_EQ(snaps[1].ToString(area),
              " ( ) альфа  ( ) гамма       \n"
              " ( ) бета   (•) дельта      \n");
    EXPECT_EQ(snaps[1].AttrPicture(area, kRadioLegend),
              "nnnnnhnnnnnnnnnnnnnnnnnnnnnn\n"
              "nnnnnnnnnnnHHHHHHHHHHHHHHHHH\n");
    // The help context is the group's own number plus the item's index: 1039 + 3 = 1042 after
    // Right has gone from item 1 to item 3.
    const std::vector<std::pair<int, std::uint16_t>> expected = {
        {0, 1039}, {1, 1040}, {3, 1042}, {2, 1041}, {1, 1040}};
    EXPECT_EQ(seen, expected);
}

TEST_F(AppTest, RadioButtonsTakeSpaceShortcutsAndShowDisabled) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 9}, "");
    auto* r = d->Insert(std::make_unique<RadioButtons>(
        Rect{2, 2, 30, 5}, std::vector<std::string>{"один", "~д~ва", "три"}));
    auto off = std::make_unique<RadioButtons>(Rect{2, 6, 30, 7}, std::vector<std::string>{"нет"});
    // Set before Insert, so the group is already disabled when it joins the dialog.
    off->SetState(sfDisabled, true);
    auto* disabled = d->Insert(std::move(off));
    std::vector<int> values;
    term->Key(kbAltL);  // Alt+д: the key of Latin L
    term->Then([&] { values.push_back(r->Value()); });
    term->Key(kbUp);
    // Up has already moved the value from 1 to 0; Space on the current item leaves it there.
    term->Key(kbSpace);
    term->Then([&] { values.push_back(r->Value()); });
    term->Then([&] {
        EXPECT_EQ(Shown().AttrPicture({2, 6 + kTop, 10, 7 + kTop}, kRadioLegend), "xxxxxxxx\n");
        EXPECT_FALSE(disabled->GetState(sfFocused));
    });
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d));
    EXPECT_EQ(values, (std::vector<int>{1, 0}));
}

TEST_F(AppTest, ScrollBarsDrawArrowsPageAndThumbAndStepOnClicks) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 10}, "");
    auto* v = d->Insert(std::make_unique<ScrollBar>(Rect{30, 1, 31, 7}));
    auto* h = d->Insert(std::make_unique<ScrollBar>(Rect{2, 8, 14, 9}));
    // Value, minimum, maximum, page step and arrow step. The clicks below take the vertical bar
    // from 0 to 1, then by a page to 5, then back to 4. The horizontal one starts at its maximum,
    // so its thumb touches the right arrow.
    v->SetParams(0, 0, 10, 4, 1);
    h->SetParams(10, 0, 10, 4, 1);
    std::vector<int> values;
    auto record = [&] { term->Then([&] { values.push_back(v->Value()); }); };
    term->Then([&] {
        EXPECT_EQ(Text({30, 1 + kTop, 31, 7 + kTop}), "▲\n■\n▒\n▒\n▒\n▼\n");
        EXPECT_EQ(Text({2, 8 + kTop, 14, 9 + kTop}), "◄▒▒▒▒▒▒▒▒▒■►\n");
        // AttrString gives two hex digits per cell, so one column and two rows make two lines of
        // one pair.
        EXPECT_EQ(Attrs({30, 1 + kTop, 31, 3 + kTop}), "13\n13\n");
    });
    term->Click(30, 6 + kTop);  // down arrow: one step
    record();
    term->Click(30, 5 + kTop);  // page area below the thumb: one page
    record();
    term->Click(30, 1 + kTop);  // up arrow
    record();
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d));
    EXPECT_EQ(values, (std::vector<int>{1, 5, 4}));
}

TEST_F(AppTest, ListBoxMovesItsFocusFollowsWithItsScrollBarAndReportsADoubleClick) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 10}, "");
    auto* sb = d->Insert(std::make_unique<ScrollBar>(Rect{21, 1, 22, 5}));
    auto* list = d->Insert(std::make_unique<ListBox>(Rect{1, 1, 21, 5}, 1, sb));
    std::vector<std::string> items;
    for (int i = 0; i < 10; ++i) items.push_back("пункт " + std::to_string(i));
    list->SetItems(items);
    int selected = -1;
    class Catcher : public View {
    public:
        // A local class cannot use the test's local variables directly, so the result goes out
        // through a reference. The view has no area and only listens for the broadcast, leaving
        // the event as it was for other views.
        Catcher(int& out) : View(Rect{0, 0, 0, 0}), out_(out) {}
        void HandleEvent(Event& e) override {
            if (e.what == evBroadcast && e.message.command == cmListItemSelected)
                out_ = e.message.value;
        }
        int& out_;
    };
    d->Insert(std::make_unique<Catcher>(selected));
    const Rect area{1, 1 + kTop, 22, 5 + kTop};
    // Four steps from item 0 reach item 4, one past the four visible rows, so the list scrolls by
    // one and shows items 1 to 4 with the focus on the last row.
    term->Keys({kbDown, kbDown, kbDown, kbDown});  // past the page: scrolls
    Snap();
    term->Key(kbEnd);
    // The bar follows the focused item, 9, not the first visible one, 6.
    term->Then([&] { EXPECT_EQ(sb->Value(), 9); });
    // The list starts on screen row 2, so row 3 is its second line: item 6 + 1 = 7.
    term->DoubleClick(3, 2 + kTop);
    term->Key(kbEsc);
    app->ExecuteDialog(std::move(d));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0].ToString(area),
              " пункт 1            ▲\n"
              " пункт 2            ■\n"
              " пункт 3            ▒\n"
              " пункт 4            ▼\n");
    EXPECT_EQ(snaps[0].AttrPicture(area, {{0x30, 'n'}, {0x2F, 'F'}, {0x13, 's'}}),
              "nnnnnnnnnnnnnnnnnnnns\n"
              "nnnnnnnnnnnnnnnnnnnns\n"
              "nnnnnnnnnnnnnnnnnnnns\n"
              "FFFFFFFFFFFFFFFFFFFFs\n");
    EXPECT_EQ(selected, 7);  // rows show items 6..9 after End
}

TEST_F(AppTest, HistoryButtonIsThreeCells) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 6}, "");
    auto* line = d->Insert(std::make_unique<InputLine>(Rect{2, 2, 12, 3}, 8));
    d->Insert(std::make_unique<HistoryButton>(Rect{12, 2, 15, 3}, line, 7));
    term->Then([&] {
        EXPECT_EQ(Text({12, 2 + kTop, 15, 3 + kTop}), "▐↓▌\n");
        // Three pairs of hex digits, one per cell: the two half blocks share 72 and the arrow
        // between them has 20.
        EXPECT_EQ(Attrs({12, 2 + kTop, 15, 3 + kTop}), "722072\n");
    });
    app->ExecuteDialog(std::move(d));
}

}  // namespace
}  // namespace tui
