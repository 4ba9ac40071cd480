// Menu bar and status line: look, navigation, hot keys, help contexts, status-line keys.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tui {
namespace {

// Runs an application with a fixed menu tree and status line on scripted input and compares what
// it drew with what it was told to do. Input passes through GetEvent, where help requests are
// answered and removed, and the remaining commands reach HandleEvent, which lists them. Scripts
// are queued before Run() or ExecuteDialog(); the loop ends when the script does, so most need no
// quit key. The status line is also tested alone, through Convert, and with definitions of its
// own.
enum : std::uint16_t { cmOpenParam = 1009, cmPar = 1111, cmAbout = 270 };

// An application with the program's menu tree and status line; it records the commands that
// reach it and serves cmHelp in GetEvent, noting the help context at that moment.
class MenuApp : public Application {
public:
    using Application::Application;

    // A menu has a title, a help context and its items; an item has its text, the key name shown,
    // the actual hot key, a command and a help context. Tildes mark the highlighted letter, as in
    // "Па~р~аметры".
    void InitMenuBar() override {
        std::vector<Menu> menus = {
            {"Работа с данными",
             1000,
             {{"Считать данные из файла", "F3", kbF3, cmOpen, 1001},
              {"Записать данные в файл", "F2", kbF2, cmSave, 1002},
              {"Ввод данных с клавиатуры", "", kbNoKey, cmOpenParam, 1003}}},
            {"Настройки", 1004, {{"Па~р~аметры", "", kbAltP, cmPar, 1004}}},
            {"Помощь",
             0,
             {{"О программе", "", kbNoKey, cmAbout, 0}, {"Правила работы", "F1", kbF1, cmHelp, 0}}},
            {"Выход", 1005, {{"Выход ", "Alt+X", kbAltX, cmQuit, 1005}}},
        };
        SetMenuBar(std::make_unique<MenuBar>(Rect{0, 0, 80, 1}, std::move(menus)));
    }

    void InitStatusLine() override {
        StatusDef def{0,
                      0xEFFF,
                      {{"~F3~ Загрузка данных из файла", kbF3, cmOpen},
                       {"~F1~ Помощь", kbF1, cmHelp},
                       {"~ALT-X~ Выход", kbAltX, cmQuit}}};
        // The standard keys follow the three visible items and are not drawn, yet they work: F6
        // gives cmNext although the row never shows it.
        for (StatusItem& k : StdStatusKeys()) def.items.push_back(k);
        SetStatusLine(
            std::make_unique<StatusLine>(Rect{0, 24, 80, 25}, std::vector<StatusDef>{def}));
    }

    // The base class goes first because it turns keys into commands, F1 into cmHelp. Menus and
    // dialogs fetch their events through here as well, so help is served at whatever depth it is
    // asked for. Clearing the event keeps cmHelp out of the commands list and lets the menu or
    // dialog carry on.
    void GetEvent(Event& e) override {
        Application::GetEvent(e);
        if (e.what == evCommand && e.message.command == cmHelp) {
            // The context has to be read now, while the highlighted item or focused control that
            // determines it is still current.
            helpContexts.push_back(GetHelpCtx());
            ClearEvent(e);
        }
    }

    // cmMenu is how the framework opens its own menus; the rest are the program's business.
    void HandleEvent(Event& e) override {
        if (e.what == evCommand && e.message.command != cmMenu)
            commands.push_back(e.message.command);
        // Called after recording, since the base class may consume the event.
        Application::HandleEvent(e);
    }

    std::vector<std::uint16_t> commands;
    std::vector<std::uint16_t> helpContexts;
};

class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        auto backend = std::make_unique<MemoryBackend>();
        term = backend.get();
        app = std::make_unique<MenuApp>(std::move(backend));
        // Init calls the virtual InitMenuBar and InitStatusLine, so it runs on the finished
        // object.
        app->Init();
    }
    MemoryBackend* term;
    std::unique_ptr<MenuApp> app;
};

// Maps attributes to letters: plain text, highlighted letter, selected bar, highlighted letter on
// that bar, shadow and desktop background.
const std::map<std::uint8_t, char> kLegend = {{0x70, '.'}, {0x74, 'h'}, {0x20, 'S'},
                                              {0x24, 'H'}, {0x08, 's'}, {0x71, 'b'}};

TEST_F(MenuTest, MenuBarAndStatusLineGolden) {
    term->Then([&] {
        const Screen& s = term->Shown();
        EXPECT_EQ(s.ToString({0, 0, 46, 1}), "  Работа с данными  Настройки  Помощь  Выход  \n");
        // None of the menu titles has a highlighted letter, so the whole bar is in one colour,
        // unlike the status line below.
        EXPECT_EQ(s.AttrPicture({0, 0, 46, 1}, kLegend), std::string(46, '.') + "\n");
        EXPECT_EQ(s.ToString({0, 24, 54, 25}),
                  " F3 Загрузка данных из файла  F1 Помощь  ALT-X Выход  \n");
        EXPECT_EQ(s.AttrPicture({0, 24, 54, 25}, kLegend),
                  ".hh...........................hh.........hhhhh........\n");
    });
    app->Run();
}

TEST_F(MenuTest, F10OpensThePullDownBox) {
    term->Key(kbF10);
    term->Then([&] {
        const Screen& s = term->Shown();
        const Rect box{0, 0, 36, 7};
        EXPECT_EQ(s.ToString(box),
                  "  Работа с данными  Настройки  Помощ\n"
                  "░┌──────────────────────────────┐░░░\n"
                  "░│ Считать данные из файла   F3 │░░░\n"
                  "░│ Записать данные в файл    F2 │░░░\n"
                  "░│ Ввод данных с клавиатуры     │░░░\n"
                  "░└──────────────────────────────┘░░░\n"
                  "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n");
        // The open title is marked with a blank on either side. The shadow is two columns wide and
        // begins one row below the top of the box, and it recolours the background characters
        // without replacing them.
        EXPECT_EQ(s.AttrPicture(box, kLegend),
                  ".SSSSSSSSSSSSSSSSSS.................\n"
                  "b................................bbb\n"
                  "b.SSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.ssb\n"
                  "b................................ssb\n"
                  "b................................ssb\n"
                  "b................................ssb\n"
                  "bbbssssssssssssssssssssssssssssssssb\n");
        // While a menu is open, the help context is that of the highlighted item, here the first
        // one.
        EXPECT_EQ(app->GetHelpCtx(), 1001);
    });
    term->Key(kbEsc);
    app->Run();
}

struct NavCase {
    const char* name;
    std::function<void(MemoryBackend&)> input;
    std::vector<std::uint16_t> commands;
};

const NavCase kNavCases[] = {
    {"Down, Enter",
     [](MemoryBackend& t) {
         // F10 opens the first menu with its first item highlighted, so a single Down reaches the
         // second.
         t.Keys({kbF10, kbDown, kbEnter});
     },
     {cmSave}},
    {"Up wraps to the last item",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbUp, kbEnter});
     },
     {cmOpenParam}},
    {"Right moves to the next menu",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbRight, kbEnter});
     },
     {cmPar}},
    {"Left wraps to the last menu",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbLeft, kbEnter});
     },
     {cmQuit}},
    {"End goes to the last item",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbEnd, kbEnter});
     },
     {cmOpenParam}},
    {"Home goes back to the first item",
     [](MemoryBackend& t) {
         // Two steps down before Home make sure that it really has to travel; otherwise the first
         // item would be highlighted anyway.
         t.Keys({kbF10, kbDown, kbDown, kbHome, kbEnter});
     },
     {cmOpen}},
    {"Esc closes without a command",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbEsc});
     },
     {}},
    {"the highlighted letter runs its item",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbRight});
         // The item's highlighted letter is a lower-case "р", so the match ignores case.
         t.Type("Р");
     },
     {cmPar}},
    // A plain letter in the other keyboard layout: the key that carries «р» also carries h.
    {"the Latin key of the highlighted letter runs its item",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbRight});
         t.Type("h");
     },
     {cmPar}},
    {"a letter on another key runs nothing",
     [](MemoryBackend& t) {
         t.Keys({kbF10, kbRight});
         t.Type("g");
         // "g" leaves the menu open, so Esc has to close it before the check on IsOpen().
         t.Key(kbEsc);
     },
     {}},
    {"a click on a title, then on an item",
     [](MemoryBackend& t) {
         t.Click(22, 0);
         // The box opens under its title with the frame on row 1, so row 2 is its first item.
         t.Click(22, 2);
     },
     {cmPar}},
    {"dragging from a title down to an item",
     [](MemoryBackend& t) {
         t.Mouse(evMouseDown, 3, 0);
         // Row 3 is the second item; letting the button go there runs it without a separate click.
         t.Mouse(evMouseMove, 4, 3);
         t.Mouse(evMouseUp, 4, 3);
     },
     {cmSave}},
    {"a click outside closes the menus",
     [](MemoryBackend& t) {
         t.Key(kbF10);
         t.Click(60, 12);
     },
     {}},
    {"item hot keys work on the main screen",
     [](MemoryBackend& t) {
         t.Keys({kbAltP, kbF2});
     },
     {cmPar, cmSave}},
    {"status-line keys become commands",
     [](MemoryBackend& t) {
         // F3 belongs to both the menu and the status line but gives its command once. F6 is one
         // of the hidden standard keys.
         t.Keys({kbF3, kbF6});
     },
     {cmOpen, cmNext}},
    {"Alt+X quits from inside the menus",
     [](MemoryBackend& t) {
         // The F2 after Alt+X must produce nothing, because quitting ends the loop before that key
         // is handled.
         t.Keys({kbF10, kbAltX, kbF2});
     },
     {cmQuit}},
};

TEST(MenuNavigation, KeysAndClicks) {
    for (const NavCase& c : kNavCases) {
        auto backend = std::make_unique<MemoryBackend>();
        MemoryBackend* t = backend.get();
        // A new application for each case, because the recorded commands accumulate over its
        // lifetime.
        MenuApp a(std::move(backend));
        a.Init();
        c.input(*t);
        a.Run();
        EXPECT_EQ(a.commands, c.commands) << c.name;
        EXPECT_FALSE(a.GetMenuBar()->IsOpen()) << c.name;
    }
}

TEST_F(MenuTest, HelpInsideTheMenusUsesTheHighlightedItem) {
    term->Keys({kbF10, kbDown, kbF1, kbRight, kbF1, kbRight, kbF1, kbEsc, kbF1});
    app->Run();
    // In order: the second data item, the settings item, an item whose own context is 0, and the
    // main screen after Esc, which is 0 too.
    EXPECT_EQ(app->helpContexts, (std::vector<std::uint16_t>{1002, 1004, 0, 0}));
    EXPECT_TRUE(app->commands.empty());
}

// F10 must not open the menu either: the Esc after it would then close the menu, and the dialog
// would not end with cmCancel on that key.
TEST_F(MenuTest, ItemHotKeysDoNothingWhileADialogIsOpen) {
    term->Keys({kbAltP, kbF2, kbF10, kbEsc});
    EXPECT_EQ(app->ExecuteDialog(testing::MakeOptionsDialog()), cmCancel);
    EXPECT_TRUE(app->commands.empty());
    EXPECT_FALSE(term->Pending());
}

TEST_F(MenuTest, F1InsideADialogAsksForHelpAtTheFocusedControlAndTheDialogGoesOn) {
    std::string typed;
    DataRecord rec;
    std::string a = "1", b = "2";
    rec.Text(a).Text(b);
    term->Type("0.5");
    term->Key(kbF1);
    term->Key(kbTab);
    term->Key(kbF1);
    term->Key(kbEnter);
    EXPECT_EQ(app->ExecuteDialog(testing::MakeTwoLineDialog(), &rec), cmOK);
    // One context per line of the dialog, showing that Tab moved the focus between the two
    // requests.
    EXPECT_EQ(app->helpContexts, (std::vector<std::uint16_t>{1024, 1025}));
    // The text typed before the first F1 is still there at the end, so serving help neither closed
    // the dialog nor reset the line.
    EXPECT_EQ(a, "0.5");
}

TEST(StatusLineKeys, TheStandardHiddenKeys) {
    // The definition covers every context from 0 to 0xFFFF, so the keys are found although no
    // application is running.
    StatusLine line(Rect{0, 24, 80, 25}, {StatusDef{0, 0xFFFF, StdStatusKeys()}});
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {kbAltX, cmQuit},     {kbF10, cmMenu}, {kbAltF3, cmClose}, {kbF5, cmZoom},
        {kbCtrlF5, cmResize}, {kbF6, cmNext},  {kbShiftF6, cmPrev}};
    for (const auto& [key, command] : cases) {
        Event e = Event::Key(key);
        // Convert rewrites the event in place, from a key press into a command, and returns
        // whether it did.
        EXPECT_TRUE(line.Convert(e)) << key;
        EXPECT_EQ(e.what, evCommand) << key;
        EXPECT_EQ(e.message.command, command) << key;
    }
    Event other = Event::Key(kbF7);
    EXPECT_FALSE(line.Convert(other));
    // A key without an item has to stay a key press, so that others can still handle it.
    EXPECT_EQ(other.what, evKeyDown);
}

// An item is the columns it is drawn on, its text between two blanks: a click there gives its
// command, a click past the last item's trailing blank nothing.
TEST(StatusLineClicks, AnItemsAreaEndsWhereItsTextEnds) {
    // " F2 Общий " on columns 0..9, " F3 Второй " on 10..20.
    const std::pair<int, std::uint16_t> cases[] = {{0, 500},  {9, 500}, {10, 501},
                                                   {20, 501}, {21, 0},  {79, 0}};
    for (const auto& [column, command] : cases) {
        auto backend = std::make_unique<MemoryBackend>();
        MemoryBackend* t = backend.get();
        MenuApp a(std::move(backend));
        a.Init();
        // Replaces the status line that Init put up, so the columns depend only on these two
        // items.
        a.SetStatusLine(std::make_unique<StatusLine>(
            Rect{0, 24, 80, 25},
            std::vector<StatusDef>{
                {0, 0xFFFF, {{"~F2~ Общий", kbF2, 500}, {"~F3~ Второй", kbF3, 501}}}}));
        // The column is copied into the closure under its own name because a structured binding
        // cannot portably be captured by reference.
        t->Then([&, column = column] {
            EXPECT_EQ(t->Shown().ToString({0, 24, 22, 25}), " F2 Общий  F3 Второй  \n") << column;
        });
        t->Click(column, 24);
        a.Run();
        // A command of 0 in the table stands for a click that should give nothing, so the expected
        // list is then empty.
        EXPECT_EQ(a.commands,
                  command ? std::vector<std::uint16_t>{command} : std::vector<std::uint16_t>{})
            << "column " << column;
    }
}

// The dialog's focused line has context 1024, which falls in the second range, so F2 changes its
// meaning while the dialog is open and changes back once it closes.
TEST_F(MenuTest, TheStatusLineDefinitionFollowsTheHelpContext) {
    app->SetStatusLine(std::make_unique<StatusLine>(
        Rect{0, 24, 80, 25}, std::vector<StatusDef>{{0, 1000, {{"~F2~ Общий", kbF2, 500}}},
                                                    {1001, 1100, {{"~F2~ Диалог", kbF2, 501}}}}));
    std::string inDialog;
    term->Then([&] { inDialog = term->Shown().ToString({0, 24, 12, 25}); });
    term->Key(kbEsc);
    app->ExecuteDialog(testing::MakeTwoLineDialog());
    term->Then([&] { EXPECT_EQ(term->Shown().ToString({0, 24, 12, 25}), " F2 Общий   \n"); });
    term->Key(kbF2);
    app->Run();
    EXPECT_EQ(inDialog, " F2 Диалог  \n");
    // F2 is also the hot key of a menu item, cmSave. Only 500 arrives, so the status line converts
    // the key before the menu can act on it.
    EXPECT_EQ(app->commands, std::vector<std::uint16_t>{500});
}

}  // namespace
}  // namespace tui
