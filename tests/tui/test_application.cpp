// The application: the event loop, help context of the focused chain, terminal size, redraw
// of changes only, shared history lists, desktop windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "fixture.h"
#include "tui/application/progress_box.h"
#include "tui/help/help_window.h"
#include "tui/terminal/texts.h"

namespace tui {
namespace {

using testing::AppTest;
using testing::MakeTwoLineDialog;

TEST_F(AppTest, RunEndsOnAltX) {
    term->Keys({kbF7, kbAltX, kbF7});
    app->Run();
    EXPECT_TRUE(term->Pending()) << "the key after Alt+X was not read";
}

TEST_F(AppTest, HelpContextIsTheDeepestFocusedViewThatHasOne) {
    auto d = MakeTwoLineDialog();
    d->SetHelpCtx(2000);
    static_cast<InputLine*>(d->ChildAt(0))->SetHelpCtx(hcNoContext);
    std::vector<std::uint16_t> seen;
    auto record = [&] { term->Then([&] { seen.push_back(app->GetHelpCtx()); }); };
    record();          // first line: no context of its own, so the dialog's
    term->Key(kbTab);  // second line: 1025
    record();
    term->Key(kbTab);  // button without a context
    record();
    term->Key(kbEsc);
    EXPECT_EQ(app->GetHelpCtx(), hcNoContext);
    app->ExecuteDialog(std::move(d));
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{2000, 1025, 2000}));
    EXPECT_EQ(app->GetHelpCtx(), hcNoContext);
}

TEST_F(AppTest, OnResizeTheScreenIsLaidOutAgainAndWindowsStayInside) {
    term->Resize(100, 30);
    term->Then([&] {
        auto w = std::make_unique<Window>(Rect{60, 15, 90, 25}, "Окно");
        app->GetDesktop()->Insert(std::move(w));
    });
    term->Then([&] {
        EXPECT_EQ(Shown().Width(), 100);
        EXPECT_EQ(Shown().ToString({0, 29, 12, 30}), " Alt+X Выход\n");
    });
    term->Resize(80, 25);
    term->Then([&] {
        EXPECT_EQ(app->GetDesktop()->ChildAt(0)->Origin(), (Point{50, 13}));
        EXPECT_EQ(Shown().ToString({0, 24, 12, 25}), " Alt+X Выход\n");
    });
    term->Resize(60, 20);
    term->Then([&] {
        const std::string all = Shown().ToString();
        EXPECT_NE(all.find(texts::kScreenTooSmall), std::string::npos) << all;
        EXPECT_NE(all.find("60 x 20"), std::string::npos) << all;
        EXPECT_EQ(all.find("Выход"), std::string::npos);
    });
    app->Run();
}

// A window that asked to be centred and was not moved is centred again after each resize, also
// after one too small for it (60 x 20) that pushed it to the edge; one the user moved stays where
// it was, inside the desktop. The same for a window over the whole application.
TEST_F(AppTest, ACentredWindowIsCentredAgainAfterAResize) {
    Window* centred = nullptr;
    Window* moved = nullptr;
    HelpWindow* help = nullptr;
    term->Then([&] {
        auto a = std::make_unique<Window>(Rect{0, 0, 60, 20}, "a");
        a->SetOptions(ofCentered);
        centred = app->GetDesktop()->Insert(std::move(a));
        auto b = std::make_unique<Window>(Rect{0, 0, 30, 10}, "b");
        b->SetOptions(ofCentered);
        moved = app->GetDesktop()->Insert(std::move(b));
        moved->MoveTo({2, 1});
        help = dynamic_cast<HelpWindow*>(app->TopChild());
    });
    std::vector<std::vector<Point>> seen;
    auto record = [&] {
        term->Then([&] { seen.push_back({centred->Origin(), moved->Origin(), help->Origin()}); });
    };
    record();
    for (const auto& [w, h] : {std::pair{60, 20}, {80, 25}, {100, 30}}) {
        term->Resize(w, h);
        record();
    }
    term->Key(kbEsc);
    ExecuteHelpWindow(*app, std::make_unique<HelpWindow>(nullptr, 0));
    // The desktop is two lines lower than the screen; the help window 64 x 18.
    EXPECT_EQ(seen, (std::vector<std::vector<Point>>{{{10, 1}, {2, 1}, {8, 3}},
                                                     {{0, 0}, {2, 1}, {0, 1}},
                                                     {{10, 1}, {2, 1}, {8, 3}},
                                                     {{20, 4}, {2, 1}, {18, 6}}}));
}

TEST_F(AppTest, WhileTheNoticeHidesTheScreenKeysAndClicksReachNothing) {
    std::string from = "0.10", to = "0.50";
    DataRecord rec;
    rec.Text(from, 8).Text(to, 8);
    term->Resize(60, 20);
    term->Type("9");
    term->Keys({kbTab, kbEnter, kbEsc, kbAltF3});
    term->Click(30, 10);
    term->Resize(80, 25);
    term->Then([&] {
        EXPECT_EQ(app->GetDesktop()->ChildCount(), 1u) << "the dialog is still open";
        EXPECT_EQ(Text({26, 9, 37, 10}), " 0.10      \n");
    });
    term->Type("7");
    term->Key(kbEnter);
    EXPECT_EQ(app->ExecuteDialog(MakeTwoLineDialog(), &rec), cmOK);
    EXPECT_EQ(from, "7");
    EXPECT_EQ(to, "0.50");
}

TEST_F(AppTest, AWindowOverTheWholeApplicationStaysOnTheScreenOnResize) {
    term->Resize(100, 30);
    HelpWindow* help = nullptr;
    term->Then([&] {
        help = dynamic_cast<HelpWindow*>(app->TopChild());
        ASSERT_NE(help, nullptr);
        help->MoveTo({36, 12});  // the bottom right corner of 100 x 30
    });
    term->Resize(80, 25);
    term->Then([&] { EXPECT_EQ(help->GetBounds(), (Rect{16, 7, 80, 25})); });
    term->Key(kbEsc);
    EXPECT_EQ(ExecuteHelpWindow(*app, std::make_unique<HelpWindow>(nullptr, 0)), cmCancel);
}

TEST_F(AppTest, ARedrawSendsOnlyTheCellsThatChanged) {
    std::string a = "ab", b;
    DataRecord rec;
    rec.Text(a).Text(b);
    std::vector<int> changed;
    auto record = [&] { term->Then([&] { changed.push_back(term->LastChangedCells()); }); };
    record();
    term->Type("x");  // replaces the selected "ab": two characters, two attributes
    record();
    term->Key(kbF7);  // used by nobody: nothing changes
    record();
    term->Key(kbEsc);
    app->ExecuteDialog(MakeTwoLineDialog(), &rec);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_GT(changed[0], 400);
    EXPECT_EQ(changed[1], 2);
    EXPECT_EQ(changed[2], 0);
}

std::unique_ptr<Dialog> HistoryDialog() {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 14}, "История");
    auto* line = d->Insert(std::make_unique<InputLine>(Rect{2, 2, 20, 3}, 20));
    d->Insert(std::make_unique<HistoryButton>(Rect{20, 2, 23, 3}, line, 5));
    d->Insert(std::make_unique<Button>(Rect{2, 10, 12, 12}, "OK", cmOK, bfDefault));
    return d;
}

TEST_F(AppTest, InputLinesWithTheSameHistoryNumberShareTheirList) {
    auto run = [&](const char* typed, std::uint16_t endKey) {
        term->Type(typed);
        term->Key(endKey);
        app->ExecuteDialog(HistoryDialog());
    };
    run("alpha", kbEnter);
    run("beta", kbEnter);
    run("gamma", kbEsc);    // cancelled: not kept
    run("alpha", kbEnter);  // again: moves to the front, once
    EXPECT_EQ(app->Histories()->Items(5), (std::vector<std::string>{"alpha", "beta"}));

    // Another dialog's line with the same number: Down opens the list under the line.
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 14}, "Другой");
    auto* line = d->Insert(std::make_unique<InputLine>(Rect{4, 4, 22, 5}, 20));
    d->Insert(std::make_unique<HistoryButton>(Rect{22, 4, 25, 5}, line, 5));
    d->Insert(std::make_unique<Button>(Rect{2, 10, 12, 12}, "OK", cmOK, bfDefault));
    std::string field;
    DataRecord rec;
    rec.Text(field);
    term->Key(kbDown);
    term->Then([&] {
        // Dialog at screen (0, 1): the line is on row 5, its list from row 6.
        EXPECT_EQ(Text({3, 6, 23, 9}),
                  "╔══════════════════╗\n"
                  "║ alpha            ▲\n"
                  "║ beta             ■\n");
    });
    term->Keys({kbDown, kbEnter});
    term->Then([&] { EXPECT_EQ(line->Text(), "beta"); });
    term->Click(24, 5);  // the ▐↓▌ button
    term->Key(kbEsc);    // closes only the list
    term->Key(kbEnter);
    EXPECT_EQ(app->ExecuteDialog(std::move(d), &rec), cmOK);
    EXPECT_EQ(field, "beta");
    EXPECT_EQ(app->Histories()->Items(5), (std::vector<std::string>{"beta", "alpha"}));
}

// A list past its capacity keeps exactly as many names, the newest first, the oldest dropped.
// Work that ends before the delay shows nothing; once the delay has passed the box shows the
// text it is given, and goes when the work ends. Esc tells the work to stop; what was typed after
// the Esc is left for the screen the work returns to.
TEST_F(AppTest, AProgressBoxShowsOnlyWhenTheWorkLastsAndEscStopsIt) {
    const auto showing = [&](const char* text) {
        return Shown().ToString().find(text) != std::string::npos;
    };
    {
        ProgressBox quick(*app, "Работа", std::chrono::hours(1));
        EXPECT_TRUE(quick.Update("шаг 1"));
        EXPECT_FALSE(quick.Shown());
        EXPECT_FALSE(showing("шаг 1"));
    }
    term->Keys({kbF7, kbEsc, kbF8});
    {
        ProgressBox slow(*app, "Работа", std::chrono::milliseconds(0));
        EXPECT_FALSE(slow.Update("шаг 2"));  // the Esc queued
        EXPECT_TRUE(slow.Shown());
        EXPECT_TRUE(showing("шаг 2"));
        EXPECT_TRUE(showing(texts::kProgressCancel));
        EXPECT_FALSE(slow.Update("шаг 3"));  // stays stopped
    }
    EXPECT_FALSE(showing(texts::kProgressCancel));
    Event e;
    app->GetEvent(e);
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(e.key.code, kbF8);
}

TEST(HistoryStore, PastItsCapacityTheOldestNameIsDropped) {
    HistoryStore store(3);
    for (const char* name : {"a", "b", "c"}) store.Add(7, name);
    EXPECT_EQ(store.Items(7), (std::vector<std::string>{"c", "b", "a"}));
    store.Add(7, "d");
    EXPECT_EQ(store.Items(7), (std::vector<std::string>{"d", "c", "b"}));
    store.Add(7, "b");  // already there: to the front, nothing dropped
    EXPECT_EQ(store.Items(7), (std::vector<std::string>{"b", "d", "c"}));
    EXPECT_TRUE(store.Items(8).empty());
}

TEST_F(AppTest, DesktopWindowsCycleZoomAndClose) {
    Desktop* desk = app->GetDesktop();
    Window* w1 = desk->Insert(std::make_unique<Window>(Rect{1, 1, 31, 11}, "Один"));
    Window* w2 = desk->Insert(std::make_unique<Window>(Rect{5, 3, 35, 13}, "Два"));
    w2->Select();
    std::vector<View*> current;
    auto record = [&] { term->Then([&] { current.push_back(desk->Current()); }); };
    term->Key(kbF6);
    record();
    term->Key(kbF5);
    term->Then([&] { EXPECT_EQ(w1->GetBounds(), desk->GetExtent()); });
    term->Key(kbF5);
    term->Then([&] { EXPECT_EQ(w1->GetBounds(), (Rect{1, 1, 31, 11})); });
    term->Key(kbAltF3);
    term->Then([&] {
        EXPECT_EQ(desk->ChildCount(), 1u);
        EXPECT_EQ(desk->Current(), w2);
        EXPECT_EQ(Shown().ToString({5, 4, 8, 5}), "╔═[\n");
    });
    app->Run();
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0], w1);
}

TEST(TerminalBackend, RefusesToStartWithoutATerminal) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) GTEST_SKIP() << "running in a terminal";
    std::unique_ptr<Backend> terminal;
    const Status opened = OpenTerminal(terminal);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.message(), texts::kNoTerminal);
    EXPECT_EQ(terminal, nullptr);
}

}  // namespace
}  // namespace tui
