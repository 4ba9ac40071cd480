// The help window on the in-memory screen: choosing and following cross-references with keys
// and clicks, going back, closing, the notice for a context without a topic, and its colours.
#include <gtest/gtest.h>

#include <sstream>

#include "file_test_folder.h"
#include "tui/application/application.h"
#include "tui/help/help_window.h"
#include "tui/terminal/memory_backend.h"

namespace tui {
namespace {

// Context 0 has two references, so that choosing can move and wrap, and the topic it leads to at
// 1006 has one back. In the window each topic shows its title, an empty line and then its text,
// which is why the tests look for the text at kTextY + 2.
const char* const kHelp =
    ".topic 0 Главная\n"
    "Смотрите {ввод данных:1006} и {расчёт:1010}.\n"
    ".topic 1006 Ввод данных\n"
    "Вернуться к {главной:0}.\n"
    ".topic 1010-1012 Расчёт\n"
    "Расчёт идёт сам.\n";

// The standard help window (64 x 18) centred on the desktop of an 80 x 25 screen.
constexpr Rect kWindow(8, 3, 72, 21);
// Where the viewer's text starts: inside the frame, after one blank column.
constexpr int kTextX = kWindow.a.x + 2;
constexpr int kTextY = kWindow.a.y + 1;

// Tests queue their keys, clicks and checks on io first and start the window afterwards. The
// window is modal, so the queue has to end with something that closes it; checks that look at the
// window belong in Then, which runs them in their turn among the keys.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<MemoryBackend>(80, 25);
        io = backend.get();
        app = std::make_unique<Application>(std::move(backend));
        app->Init();
    }
    // The pointer is kept before ownership passes to ExecuteHelpWindow, which returns the command
    // that closed the window. The file is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::uint16_t Run(std::uint16_t context) {
        auto file =
            std::make_unique<HelpFile>(std::make_unique<std::istringstream>(kHelp), "t.hlp");
        EXPECT_TRUE(file->ok()) << file->message();
        auto w = std::make_unique<HelpWindow>(std::move(file), context);
        window = w.get();
        return ExecuteHelpWindow(*app, std::move(w));
    }
    // To be called only from checks queued with Then: before Run the window pointer is null.
    HelpViewer* viewer() const { return window->Viewer(); }
    // One screen row cut to the window's width, with the frame included.
    std::string Row(int y) const {
        return io->Shown().ToString(Rect(kWindow.a.x, y, kWindow.b.x, y + 1));
    }

    // Belongs to app, which took over the backend in SetUp.
    MemoryBackend* io = nullptr;
    std::unique_ptr<Application> app;
    HelpWindow* window = nullptr;  // valid while it runs
};

// The first reference is chosen on opening. With two of them, Tab goes 0, 1, 0 and Shift-Tab steps
// back over the start to 1, so Enter follows the second, to 1010. Backspace must bring back the
// choice as well as the topic.
TEST_F(HelpWindowTest, TabChoosesEnterFollowsBackspaceReturnsEscCloses) {
    io->Then([&] {
        EXPECT_EQ(viewer()->Context(), 0);
        EXPECT_EQ(viewer()->Selected(), 0);
    });
    io->Key(kbTab);
    io->Then([&] { EXPECT_EQ(viewer()->Selected(), 1); });
    io->Key(kbTab);
    io->Then([&] { EXPECT_EQ(viewer()->Selected(), 0); });  // wraps
    io->Key(kbShiftTab);
    io->Then([&] { EXPECT_EQ(viewer()->Selected(), 1); });
    io->Key(kbEnter);
    io->Then([&] {
        EXPECT_EQ(viewer()->Context(), 1010);
        EXPECT_NE(Row(kTextY).find("Расчёт"), std::string::npos) << Row(kTextY);
    });
    io->Key(kbBack);
    io->Then([&] {
        EXPECT_EQ(viewer()->Context(), 0);
        EXPECT_EQ(viewer()->Selected(), 1);
    });
    io->Key(kbEsc);
    EXPECT_EQ(Run(0), cmCancel);
    // The window must be gone from the desktop once its modal run is over.
    EXPECT_EQ(app->GetDesktop()->ChildCount(), 0u);
}

TEST_F(HelpWindowTest, ClickOnACrossReferenceFollowsIt) {
    // "Смотрите ввод данных и расчёт.": "ввод" starts at column 9 of the third line.
    io->Click(kTextX + 10, kTextY + 2);
    io->Then([&] {
        EXPECT_EQ(viewer()->Context(), 1006);
        EXPECT_NE(Row(kTextY + 2).find("Вернуться к главной."), std::string::npos);
    });
    io->Click(kWindow.a.x + 3, kWindow.a.y);  // the close icon
    EXPECT_EQ(Run(0), cmCancel);
}

// An unknown context is no failure: the window opens, Topic() is null, and the notice takes the
// places of a title and a text. It closes like any other help.
TEST_F(HelpWindowTest, ContextWithoutTopicShowsTheNotice) {
    io->Then([&] {
        EXPECT_EQ(viewer()->Topic(), nullptr);
        EXPECT_NE(Row(kTextY).find("Нет справки"), std::string::npos) << Row(kTextY);
        EXPECT_NE(Row(kTextY + 2).find("Для этого места справка не написана (контекст 4242)."),
                  std::string::npos)
            << Row(kTextY + 2);
    });
    io->Key(kbEsc);
    EXPECT_EQ(Run(4242), cmCancel);
}

TEST_F(HelpWindowTest, DrawsWithTheHelpColoursOfTheApplicationPalette) {
    io->Then([&] {
        // Palette entries are numbered from 1 and the array from 0, hence the "- 1". The attribute
        // is the key of the map, so if two entries had the same colour, only the first letter
        // would be used for both.
        const std::map<std::uint8_t, char> legend = {
            {kAppPalette[129 - 1], 'F'},  // frame, active
            {kAppPalette[130 - 1], 'I'},  // close icon
            {kAppPalette[132 - 1], 'S'},  // scroll bar controls
            {kAppPalette[131 - 1], 'P'},  // scroll bar page
            {kAppPalette[133 - 1], '.'},  // text
            {kAppPalette[134 - 1], 'k'},  // cross-reference
            {kAppPalette[135 - 1], 'K'},  // chosen cross-reference
        };
        const Rect top(kWindow.a.x, kWindow.a.y, kWindow.a.x + 36, kWindow.a.y + 4);
        EXPECT_EQ(io->Shown().ToString(top),
                  "╔═[■]═══════════════════════ Помощь \n"
                  "║                           Главная \n"
                  "║                                   \n"
                  "║ Смотрите ввод данных и расчёт.    \n");
        // The chosen reference begins at column 11: two columns for the frame and the blank, then
        // nine for "Смотрите ". Its 11 cells include the blank between the words.
        EXPECT_EQ(io->Shown().AttrPicture(top, legend),
                  "FFFIFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
                  "F...................................\n"
                  "F...................................\n"
                  "F..........KKKKKKKKKKK...kkkkkk.....\n");
        // The scroll bar stands on the right edge of the frame, between the corners. It lies
        // outside the part pictured above, so its cells are looked at one by one.
        const Rect bar(kWindow.b.x - 1, kWindow.a.y + 1, kWindow.b.x, kWindow.b.y - 1);
        EXPECT_EQ(io->Shown().At(bar.a.x, bar.a.y).ch, U'▲');
        EXPECT_EQ(io->Shown().At(bar.a.x, bar.a.y).attr, kAppPalette[132 - 1]);
        EXPECT_EQ(io->Shown().At(bar.a.x, bar.a.y + 1).attr, kAppPalette[131 - 1]);
    });
    io->Key(kbEsc);
    Run(0);
}

// The help service of an application's GetEvent: what each request shows, and whether the
// event goes on.
TEST_F(HelpWindowTest, ServedRequestsShowHelpOrSayWhyNot) {
    files_test::TempFolder tmp;
    tmp.File("good.hlp", kHelp);
    tmp.File("bad.hlp", ".topic 1 T\n}\n");
    const struct {
        const char* label;
        std::string path;
        std::uint16_t command;
        bool inUse;
        const char* shows;  // nullptr: nothing opens
        bool cleared;
    } cases[] = {
        {"a help file", tmp / "good.hlp", cmHelp, false, " Главная ", true},
        {"no file", tmp / "none.hlp", cmHelp, false, "Невозможно открыть файл помощи ", false},
        {"not a help file", tmp / "bad.hlp", cmHelp, false, "испорчен", true},
        {"help already shown", tmp / "good.hlp", cmHelp, true, nullptr, false},
        {"another command", tmp / "good.hlp", cmOK, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string shown;
        bool inUseMeanwhile = false;
        bool inUse = c.inUse;
        // Input is queued only when something will open. Otherwise nothing would take it, and it
        // would be left for the next case.
        if (c.shows) {
            io->Then([&] {
                shown = io->Shown().ToString();
                inUseMeanwhile = inUse;
            });
            io->Key(kbEsc);  // closes the help window or the message box
        }
        Event e = Event::Command(c.command);
        ServeHelpRequest(*app, e, c.path, inUse);
        EXPECT_EQ(e.what == evNothing, c.cleared);
        // The flag is true only while something is shown; afterwards it has the value it came
        // with, also when that was true.
        EXPECT_EQ(inUse, c.inUse);
        if (!c.shows) continue;
        EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
        EXPECT_TRUE(inUseMeanwhile);
        EXPECT_FALSE(io->Pending());
    }
}

// Several places, in order: the first that can serve is shown; when none can, each is said.
TEST_F(HelpWindowTest, TheFirstPlaceThatCanServeIsShownAndEveryFailureIsSaid) {
    files_test::TempFolder tmp;
    tmp.File("good.hlp", kHelp);
    tmp.File("bad.hlp", ".topic 1 T\n}\n");
    const struct {
        const char* label;
        std::vector<std::string> paths;
        std::vector<std::string> shows;
        bool cleared;
    } cases[] = {
        {"damaged, then good", {tmp / "bad.hlp", tmp / "good.hlp"}, {" Главная "}, true},
        {"missing, then good", {tmp / "none.hlp", tmp / "good.hlp"}, {" Главная "}, true},
        {"missing, then damaged",
         {tmp / "none.hlp", tmp / "bad.hlp"},
         {tmp / "none.hlp", tmp / "bad.hlp» испорчен"},
         true},
        {"missing twice",
         {tmp / "none.hlp", tmp / "gone.hlp"},
         {tmp / "none.hlp", tmp / "gone.hlp"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string shown;
        // There is one snapshot and one Esc, so all expected texts must stand on the same screen
        // and a single key must close it.
        io->Then([&] { shown = io->Shown().ToString(); });
        io->Key(kbEsc);
        bool inUse = false;
        Event e = Event::Command(cmHelp);
        ServeHelpRequest(*app, e, c.paths, inUse);
        EXPECT_EQ(e.what == evNothing, c.cleared);
        for (const std::string& s : c.shows) EXPECT_NE(shown.find(s), std::string::npos) << shown;
        EXPECT_FALSE(io->Pending());
    }
}

// The viewer is driven directly, without an application. It is given pointers to the bar and the
// file, so both are declared before it and outlive it.
TEST(HelpViewerScrolling, KeysScrollAndTheChosenReferenceComesIntoView) {
    std::string text = ".topic 1 Длинная тема\n";
    // The two leading blanks make each line a kept one; without them all 30 would be joined into
    // one paragraph.
    for (int i = 0; i < 30; ++i) text += "  строка " + std::to_string(i) + "\n";
    text += "  конец: {назад:1}\n";
    const HelpFile file(std::make_unique<std::istringstream>(text), "t.hlp");
    ASSERT_TRUE(file.ok()) << file.message();
    ScrollBar bar(Rect(40, 0, 41, 10));
    HelpViewer viewer(Rect(0, 0, 40, 10), &bar, &file, 1);
    // Title, blank, 30 lines, the reference: 33 lines. It opens at the top, and the reference,
    // not on the first page, is not chosen yet.
    ASSERT_EQ(viewer.Wrapped().lines.size(), 33u);
    EXPECT_EQ(viewer.Selected(), -1);
    EXPECT_EQ(viewer.TopLine(), 0);
    // The highest top line is 33 lines less the 10 in view.
    EXPECT_EQ(bar.Max(), 23);
    // Each key must be used up, even where the view cannot move any further, as with PgDn at the
    // end.
    const auto press = [&](std::uint16_t key) {
        Event e = Event::Key(key);
        viewer.HandleEvent(e);
        EXPECT_EQ(e.what, evNothing);
    };
    press(kbPgDn);
    // A page is one line less than the height, so the last line of the old page stays in view as
    // the first of the new one.
    EXPECT_EQ(viewer.TopLine(), 9);
    EXPECT_EQ(bar.Value(), 9);
    press(kbDown);
    EXPECT_EQ(viewer.TopLine(), 10);
    press(kbEnd);
    EXPECT_EQ(viewer.TopLine(), 23);
    press(kbPgDn);
    EXPECT_EQ(viewer.TopLine(), 23);
    press(kbHome);
    press(kbShiftTab);  // the last reference: scrolled into view
    EXPECT_EQ(viewer.Selected(), 0);
    EXPECT_EQ(viewer.TopLine(), 23);
}

}  // namespace
}  // namespace tui
