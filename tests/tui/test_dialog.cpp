// Whole dialogs: goldens, ending rules (Enter, Esc, close icon, Alt+F3), data in and out,
// moving, modality, message boxes.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"

namespace tui {
namespace {

using testing::AppTest;
using testing::MakeOptionsDialog;
using testing::MakeTwoLineDialog;

// A 47 x 13 dialog centred on the 80 x 23 desktop: its corner is screen (16, 6).
const Rect kOptionsArea{16, 6, 65, 20};  // with the shadow

// Blank desktop cells are ░, and the shadow keeps that character and changes just the attribute,
// so the two extra columns and the extra row look like plain desktop here. The attribute picture
// below is what tells shadow from desktop.
const char* const kOptionsText =
    "╔═[■]═════════ Параметры расчета ═════════════╗░░\n"
    "║                                             ║░░\n"
    "║  Тип сердечника        Параметр оптимизации ║░░\n"
    "║  (•) броневой           (•) минимум массы   ║░░\n"
    "║  ( ) тороидальный       ( ) минимум объема  ║░░\n"
    "║  Материал сердечника                        ║░░\n"
    "║  (•) Феррит                                 ║░░\n"
    "║  ( ) Пермаллой                              ║░░\n"
    "║  ( ) Электротехническая сталь               ║░░\n"
    "║                                             ║░░\n"
    "║      Применить  ▄            Отмена  ▄      ║░░\n"
    "║      ▀▀▀▀▀▀▀▀▀▀▀▀            ▀▀▀▀▀▀▀▀▀      ║░░\n"
    "╚═════════════════════════════════════════════╝░░\n"
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n";

// F frame and lit label, i close icon, H highlighted radio item, r radio, d default button,
// n button, s shadow, b desktop.
const std::map<std::uint8_t, char> kLegend = {{0x70, '.'}, {0x7F, 'F'}, {0x7A, 'i'}, {0x3F, 'H'},
                                              {0x30, 'r'}, {0x2B, 'd'}, {0x20, 'n'}, {0x08, 's'},
                                              {0x71, 'b'}, {0x2F, 'f'}, {0x2E, 'h'}};
// One letter per cell, in the same 49 x 14 area as the text. The shadow is shifted two columns
// right and one row down, which is why the first row ends in bb and the last one starts with bb.
// The first group has the focus, so its label is lit (F) and its current item is H, while the
// other labels stay in the dialog's plain colour.
const char* const kOptionsAttrs =
    "FFFiFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFbb\n"
    "F.............................................Fss\n"
    "F.FFFFFFFFFFFFFFFFFFFF........................Fss\n"
    "F.HHHHHHHHHHHHHHHHHHHH...rrrrrrrrrrrrrrrrrrrr.Fss\n"
    "F.rrrrrrrrrrrrrrrrrrrr...rrrrrrrrrrrrrrrrrrrr.Fss\n"
    "F.............................................Fss\n"
    "F.rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.............Fss\n"
    "F.rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.............Fss\n"
    "F.rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr.............Fss\n"
    "F.............................................Fss\n"
    "F.....dddddddddddd............nnnnnnnnn.......Fss\n"
    "F.............................................Fss\n"
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFss\n"
    "bbsssssssssssssssssssssssssssssssssssssssssssssss\n";

TEST_F(AppTest, OptionsDialogGolden) {
    // The callback must be queued before the dialog starts, because ExecuteDialog returns only
    // when the dialog has ended; the screen is compared while it is still open.
    term->Then([&] {
        EXPECT_EQ(Text(kOptionsArea), kOptionsText);
        EXPECT_EQ(Shown().AttrPicture(kOptionsArea, kLegend), kOptionsAttrs);
    });
    // No key is queued here: with nothing left in the script the dialog is expected to end with
    // cmCancel.
    EXPECT_EQ(app->ExecuteDialog(MakeOptionsDialog()), cmCancel);
}

TEST_F(AppTest, MessageBoxGolden) {
    // The text has 41 characters; with two frame cells, two blanks before it and one after, the
    // box is 46 wide and starts at (80 - 46) / 2 = 17. One text line plus 6 rows gives 7, so the
    // top is at 1 + (23 - 7) / 2 = 9. The area adds the shadow.
    const Rect area{17, 9, 65, 17};
    term->Then([&] {
        EXPECT_EQ(Text(area),
                  "╔═[■]══════════════ Ошибка ══════════════════╗░░\n"
                  "║                                            ║░░\n"
                  "║  Невозможно открыть файл помощи myhelp.hlp ║░░\n"
                  "║                                            ║░░\n"
                  "║                    OK    ▄                 ║░░\n"
                  "║                  ▀▀▀▀▀▀▀▀▀                 ║░░\n"
                  "╚════════════════════════════════════════════╝░░\n"
                  "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n");
        // The single button has the focus, so it is drawn with f rather than d, and h falls on the
        // K of its caption.
        EXPECT_EQ(Shown().AttrPicture(area, kLegend),
                  "FFFiFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFbb\n"
                  "F............................................Fss\n"
                  "F............................................Fss\n"
                  "F............................................Fss\n"
                  "F.................ffffhffff..................Fss\n"
                  "F............................................Fss\n"
                  "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFss\n"
                  "bbssssssssssssssssssssssssssssssssssssssssssssss\n");
    });
    term->Key(kbEnter);
    EXPECT_EQ(
        MessageBox(*app, "Невозможно открыть файл помощи %s", "myhelp.hlp", mfError | mfOKButton),
        cmOK);
}

// A text longer than the box may be is wrapped; every line keeps two blank columns between the
// frame and its start and one after its end, and the longest lines take the whole width between
// them, blanks written at a line's end included: the induction box is as wide as its last line
// with its trailing blank, and its first line starts at column 30 of the screen.
TEST_F(AppTest, MessageBoxKeepsItsMarginsAndCountsTrailingBlanks) {
    // The leading \x03 centres a line and \r ends it. The last text has its own line breaks, while
    // the first two are long enough to be wrapped by the box.
    const struct {
        const char* text;
        bool ends_in_blank;
        // The last line has 35 characters with its trailing blank, so the box is 35 + 5 = 40 wide,
        // starts at column 20 and has its text from column 23. The first line has 21 characters
        // and is centred in 35: 23 + (35 - 21) / 2 = 30.
        int first_column;  // of the first line's text on the screen; 0: not checked
    } cases[] = {
        {"В поле «Коэффициент теплоотдачи с поверхности am=» записано «0,001», а не число: "
         "дробную часть отделяйте точкой, «0.001».",
         false, 0},
        {"Файл /tmp/a-rather-long-folder-name/another-one/and-the-name-of-the-report.out уже "
         "существует. Заменить?",
         false, 0},
        {"\x03Недопустимый диапозон\r\x03задания магнитной индукции\r\x03обратитесь к "
         "справочной литературе ",
         true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        term->Then([&] {
            const auto* box = dynamic_cast<const Group*>(app->GetDesktop()->Current());
            // A failed ASSERT leaves just this lambda, not the test; the Enter queued below still
            // closes the box.
            ASSERT_NE(box, nullptr);
            const Rect r = box->GetBounds().Moved(0, 1);  // the desktop starts on row 1
            bool touches_left = false, touches_right = false;
            // Two rows above the text (frame, blank) and four below it (blank, button, the
            // button's shadow, frame) are skipped. In a 7-row box this leaves exactly one row,
            // r.a.y + 2.
            for (int y = r.a.y + 2; y < r.b.y - 4; ++y) {
                EXPECT_EQ(Shown().At(r.a.x + 1, y).ch, U' ') << "row " << y;
                EXPECT_EQ(Shown().At(r.a.x + 2, y).ch, U' ') << "row " << y;
                EXPECT_EQ(Shown().At(r.b.x - 2, y).ch, U' ') << "row " << y;
                touches_left = touches_left || Shown().At(r.a.x + 3, y).ch != U' ';
                // Column r.b.x - 3 is the last one open to text. When the longest line ends in a
                // blank, that blank stands there and cannot be told from padding, so the letter
                // before it, at r.b.x - 4, is accepted as proof.
                touches_right = touches_right || Shown().At(r.b.x - 3, y).ch != U' ' ||
                                (c.ends_in_blank && Shown().At(r.b.x - 4, y).ch != U' ');
            }
            EXPECT_TRUE(touches_left) << Text(r);
            EXPECT_TRUE(touches_right) << Text(r);
            if (c.first_column) {
                const int y = r.a.y + 2;
                int x = r.a.x + 1;
                while (x < r.b.x && Shown().At(x, y).ch == U' ') ++x;
                EXPECT_EQ(x, c.first_column) << Text(r);
            }
        });
        term->Key(kbEnter);
        MessageBox(*app, c.text, mfError | mfOKButton);
    }
}

// Left and Right move between «Да» and «Нет»; Enter presses the one that has the focus.
TEST_F(AppTest, LeftAndRightMoveBetweenTheAnswersOfAQuestion) {
    // Each row is a whole run of its own: the box opens with «Да» focused, as the first row shows,
    // and Enter comes last to end it.
    const struct {
        std::vector<std::uint16_t> keys;
        std::uint16_t answer;
    } cases[] = {
        {{kbEnter}, cmYes},
        {{kbRight, kbEnter}, cmNo},
        {{kbRight, kbLeft, kbEnter}, cmYes},
        {{kbLeft, kbEnter}, cmNo},  // round from the first to the last
    };
    for (const auto& c : cases) {
        for (const std::uint16_t k : c.keys) term->Key(k);
        EXPECT_EQ(MessageBox(*app, "Заменить?", mfConfirmation | mfYesButton | mfNoButton),
                  c.answer)
            << c.keys.size();
    }
}

TEST_F(AppTest, MessageBoxKindsAndSizes) {
    struct Case {
        std::uint16_t kind;
        const char* title;
    } cases[] = {{mfError, "Ошибка"},
                 {mfWarning, "Предупреждение"},
                 {mfInformation, "Информация"},
                 {mfConfirmation, "Подтверждение"}};
    for (const Case& c : cases) {
        std::string top;
        // The title row is copied while the box is open and searched after it has closed. The box
        // has 9 rows, so its top line is screen row 1 + (23 - 9) / 2 = 8.
        term->Then([&] {
            // Three centred lines: the box is 3 + 6 rows, centred on the desktop.
            top = Shown().ToString({0, 1 + (23 - 9) / 2, 80, 2 + (23 - 9) / 2});
        });
        // Esc gives cmCancel although the box has no button for that command.
        term->Key(kbEsc);
        EXPECT_EQ(MessageBox(*app, "\x03один\r\x03два\r\x03три", c.kind | mfOKButton), cmCancel);
        EXPECT_NE(top.find(std::string(" ") + c.title + " "), std::string::npos) << top;
    }
    term->Key(kbEnter);
    // This overload takes neither an application nor a button flag, yet Enter must still give
    // cmOK.
    EXPECT_EQ(MessageBox("через текущее приложение", mfError), cmOK);
}

// One way to end the dialog: input queues the events before the dialog runs, okFlags goes to
// MakeTwoLineDialog, and result is the command ExecuteDialog must return. The name appears in
// failure messages.
struct EndCase {
    const char* name;
    std::uint8_t okFlags;
    std::function<void(MemoryBackend&)> input;
    std::uint16_t result;
};

// The two-line dialog sits at screen (20, 7); its close icon at (22..24, 7).
const EndCase kEndCases[] = {
    {"Enter in a line presses the default button", bfDefault,
     [](MemoryBackend& t) { t.Key(kbEnter); }, cmOK},
    {"Enter on a focused button presses it", bfDefault,
     [](MemoryBackend& t) {
         // The third Tab reaches the button that gives cmYes. Enter must press this one and not
         // the default button, which would give cmOK.
         t.Keys({kbTab, kbTab, kbTab, kbEnter});
     },
     cmYes},
    {"Space on a focused button presses it", bfDefault,
     [](MemoryBackend& t) {
         // Shift+Tab from the first line goes round to the end of the focus order.
         t.Keys({kbShiftTab, kbSpace});
     },
     cmYes},
    {"no default button: Enter in a line is ignored", bfNormal,
     [](MemoryBackend& t) {
         // Esc is needed because Enter must leave the dialog open. Had Enter ended it, the result
         // would not be cmCancel and Esc would be left pending.
         t.Keys({kbEnter, kbEsc});
     },
     cmCancel},
    {"Esc cancels", bfDefault, [](MemoryBackend& t) { t.Key(kbEsc); }, cmCancel},
    {"Alt+F3 cancels", bfDefault, [](MemoryBackend& t) { t.Key(kbAltF3); }, cmCancel},
    {"the close icon cancels", bfDefault, [](MemoryBackend& t) { t.Click(23, 7); }, cmCancel},
    {"a button's shortcut presses it", bfDefault, [](MemoryBackend& t) { t.Key(kbAltP); },
     cmYes},  // Alt+з
    {"a click released over a button presses it", bfDefault,
     [](MemoryBackend& t) { t.Click(26, 13); }, cmOK},
    {"a click released elsewhere does not", bfDefault,
     [](MemoryBackend& t) {
         // The press is on the same button as in the case before, but the pointer leaves it before
         // the release, so nothing is pressed and Esc has to end the dialog.
         t.Mouse(evMouseDown, 26, 13);
         t.Mouse(evMouseMove, 50, 20);
         t.Mouse(evMouseUp, 50, 20);
         t.Key(kbEsc);
     },
     cmCancel},
};

TEST_F(AppTest, DialogEndings) {
    for (const EndCase& c : kEndCases) {
        c.input(*term);
        EXPECT_EQ(app->ExecuteDialog(MakeTwoLineDialog(c.okFlags)), c.result) << c.name;
        // All cases share one backend, so an event left over here would go into the next case's
        // dialog.
        EXPECT_FALSE(term->Pending()) << c.name << ": every event was used";
        EXPECT_EQ(app->GetDesktop()->ChildCount(), 0u) << c.name << ": the dialog is gone";
    }
}

TEST_F(AppTest, ADialogWithoutCloseIconShowsNoneAndIgnoresAltF3) {
    auto d = MakeTwoLineDialog();
    // Setting wfMove alone drops the close flag, and both the icon and Alt+F3 depend on it.
    d->SetFlags(wfMove);
    term->Then([&] { EXPECT_EQ(Text({20, 7, 30, 8}), "╔═════════\n"); });
    // If Alt+F3 or the click where the icon would be closed the dialog, the result would be
    // cmCancel; cmOK shows that both were ignored and Enter was reached.
    term->Key(kbAltF3);
    term->Click(23, 7);
    term->Key(kbEnter);
    EXPECT_EQ(app->ExecuteDialog(std::move(d)), cmOK);
}

TEST_F(AppTest, DataGoesInBeforeAndComesBackUnlessCancelled) {
    struct Case {
        const char* name;
        std::uint16_t endKey;
        std::uint16_t result;
        const char* from;
        const char* to;
    } cases[] = {{"confirmed", kbEnter, cmOK, "0.10X", "7"},
                 {"saved with cmYes", kbAltP, cmYes, "0.10X", "7"},
                 {"cancelled", kbEsc, cmCancel, "0.10", "0.50"}};
    for (const Case& c : cases) {
        std::string from = "0.10", to = "0.50";
        // The record is bound to the variables themselves: the dialog is filled from them and
        // writes back into them, so they must outlive the run. Fields are added in the order of
        // the dialog's lines.
        DataRecord rec;
        rec.Text(from, 8).Text(to, 8);
        std::string shown;
        // Queued ahead of the keys, so it sees the lines as the record filled them.
        term->Then([&] { shown = Text({26, 9, 37, 10}) + Text({42, 9, 53, 10}); });
        // End comes first so that X is appended, giving 0.10X. The second line gets no End: Tab
        // leaves its text selected, and 7 replaces 0.50 entirely. After Esc both variables keep
        // their old values.
        term->Keys({kbEnd});
        term->Type("X");
        term->Key(kbTab);
        term->Type("7");
        term->Key(c.endKey);
        EXPECT_EQ(app->ExecuteDialog(MakeTwoLineDialog(), &rec), c.result) << c.name;
        EXPECT_EQ(shown, " 0.10      \n 0.50      \n") << c.name;
        EXPECT_EQ(from, c.from) << c.name;
        EXPECT_EQ(to, c.to) << c.name;
    }
}

TEST_F(AppTest, RadioGroupsTransferTheirIndexAsAWord) {
    std::uint16_t core = 1, criterion = 0, material = 2;
    DataRecord rec;
    rec.Word(core).Word(criterion).Word(material);
    std::string shown;
    term->Then([&] { shown = Text({18, 9, 50, 15}); });
    // Down in the two-item first group goes round from 1 to 0, Down in the second moves 0 to 1,
    // and Up in the third moves 2 to 1. Enter in a radio group then presses the default button.
    term->Keys({kbDown, kbTab, kbDown, kbTab, kbUp, kbEnter});
    EXPECT_EQ(app->ExecuteDialog(MakeOptionsDialog(), &rec), cmOK);
    EXPECT_EQ(shown,
              " ( ) броневой           (•) мини\n"
              " (•) тороидальный       ( ) мини\n"
              " Материал сердечника            \n"
              " ( ) Феррит                     \n"
              " ( ) Пермаллой                  \n"
              " (•) Электротехническая сталь   \n");
    EXPECT_EQ(core, 0);
    EXPECT_EQ(criterion, 1);
    EXPECT_EQ(material, 1);
}

TEST_F(AppTest, ARecordThatDoesNotFitIsRefusedBeforeTheDialogRuns) {
    std::string a;
    std::uint16_t w = 0;
    DataRecord rec;
    // The second field is a word where the dialog has a text line, so the record does not match.
    rec.Text(a).Word(w);
    // This Enter is bait: a dialog that ran would consume it, so finding it still pending proves
    // that the refusal came first.
    term->Key(kbEnter);
    EXPECT_THROW(app->ExecuteDialog(MakeTwoLineDialog(), &rec), DataMismatch);
    EXPECT_TRUE(term->Pending()) << "no event was read";
    EXPECT_EQ(app->GetDesktop()->ChildCount(), 0u);
    // Without a dialog the result is cmCancel, and the mismatched record raises no exception.
    EXPECT_EQ(app->ExecuteDialog(nullptr, &rec), cmCancel);
}

TEST_F(AppTest, DialogsMoveByTheirTopLineAndFromTheKeyboardAndStayInsideTheDesktop) {
    std::vector<Point> at;
    Dialog* dialog = nullptr;
    auto d = MakeTwoLineDialog();
    // Ownership moves into ExecuteDialog below, so the position is read through a raw pointer. It
    // is valid just while the dialog runs, which is when the callbacks use it.
    dialog = d.get();
    // Each call queues a snapshot at that point of the script, so the order of record() among the
    // events decides what it sees.
    auto record = [&] { term->Then([&] { at.push_back(dialog->Origin()); }); };
    record();
    // The drag moves the pointer by (-5, -2), and the origin follows from (20, 6) to (15, 4).
    // Origins count from the desktop, one row below the top of the screen.
    term->Mouse(evMouseDown, 30, 7);  // the top line, right of the icon
    term->Mouse(evMouseMove, 25, 5);
    term->Mouse(evMouseUp, 25, 5);
    record();
    // The dialog is held by its column 10, so following the pointer to (0, 0) would put its left
    // edge at -10; it stops at the desktop's corner instead.
    term->Mouse(evMouseDown, 25, 5);
    term->Mouse(evMouseMove, 0, 0);  // far past the corner
    term->Mouse(evMouseUp, 0, 0);
    record();
    // Ctrl+F5 starts moving by keyboard, one cell per arrow: two right and one down lead from (0,
    // 0) to (2, 1), and Enter keeps that place without pressing the default button.
    term->Key(kbCtrlF5);
    term->Keys({kbRight, kbRight, kbDown, kbEnter});
    record();
    term->Key(kbCtrlF5);
    term->Keys({kbRight, kbEsc});  // Esc puts it back
    record();
    // The Esc before ended just the move; this second one closes the dialog.
    term->Key(kbEsc);
    EXPECT_EQ(app->ExecuteDialog(std::move(d)), cmCancel);
    const std::vector<Point> expected = {{20, 6}, {15, 4}, {0, 0}, {2, 1}, {2, 1}};
    EXPECT_EQ(at, expected);
}

// An application whose status line has an item that a dialog understands.
class StatusYesApp : public Application {
public:
    using Application::Application;
    void InitStatusLine() override {
        // The item sends cmYes by F8 or by a click. That command ends the two-line dialog, so the
        // result shows whether the status line was reached.
        StatusDef def{0, 0xFFFF, {{"~F8~ Да", kbF8, cmYes}}};
        SetStatusLine(
            std::make_unique<StatusLine>(Rect{0, 24, 80, 25}, std::vector<StatusDef>{def}));
    }
};

TEST(Modality, WhileADialogIsModalOnlyItAndTheStatusLineTakeClicks) {
    auto backend = std::make_unique<MemoryBackend>();
    // The application takes ownership of the backend in the next line; this pointer stays usable
    // as long as the application lives.
    MemoryBackend* t = backend.get();
    StatusYesApp a(std::move(backend));
    a.Init();
    t->Click(1, 5);  // the desktop, outside the dialog
    t->Click(5, 0);  // the menu bar
    // Neither earlier click closed the dialog or took its place: the current view is still the
    // modal one.
    t->Then([&] { EXPECT_EQ(a.GetDesktop()->Current()->GetState(sfModal), true); });
    t->Click(2, 24);  // the status line item
    EXPECT_EQ(a.ExecuteDialog(MakeTwoLineDialog()), cmYes);
    t->Key(kbF8);  // status keys work inside dialogs too
    EXPECT_EQ(a.ExecuteDialog(MakeTwoLineDialog()), cmYes);
}

}  // namespace
}  // namespace tui
