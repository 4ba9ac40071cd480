// The interactive program on the in-memory terminal: its screen, the data entry sequence through
// the calculation to the results, the options, the induction-range error, context help, and
// saving through the file dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../tui/printable_cells.h"
#include "model/Unit1.h"
#include "tui/help/help_file.h"
#include "tui/terminal/memory_backend.h"
#include "ui/MyObject.h"
#include "ui/app.h"
#include "ui/help_contexts.h"

namespace {

using trafo::ui::TTutorApp;
namespace fs = std::filesystem;

class App : public testing::Test {
protected:
    App() {
        Unit1::reset_state();
        auto backend = std::make_unique<tui::MemoryBackend>(80, 25);
        term = backend.get();
        app = std::make_unique<TTutorApp>(std::move(backend));
        app->HelpFile = TRAFO_HELP_FILE;
    }
    ~App() override { Unit1::reset_state(); }

    std::string Line(int y) const { return term->Shown().ToString(tui::Rect{0, y, 80, y + 1}); }
    std::string Screen() const { return term->Shown().ToString(); }
    void Command(std::uint16_t c) { term->Post(tui::Event::Command(c)); }
    // Checks the screen when the queue reaches this point.
    void Expect(const std::string& text, bool present = true) {
        term->Then([this, text, present] {
            EXPECT_EQ(Screen().find(text) != std::string::npos, present) << text << "\n"
                                                                         << Screen();
        });
    }

    tui::MemoryBackend* term;
    std::unique_ptr<TTutorApp> app;
};

TEST_F(App, MainScreenHasItsMenuBarAndStatusLine) {
    term->Then([this] {
        EXPECT_EQ(Line(0).rfind("  Работа с данными  Настройки  Помощь  Выход  ", 0), 0u)
            << Line(0);
        EXPECT_EQ(Line(24).rfind(" F3 Загрузка данных из файла  F1 Помощь  ALT-X Выход  ", 0), 0u)
            << Line(24);
        EXPECT_EQ(Line(1).find("░░░░"), 0u);  // the empty desktop
    });
    app->Run();
}

TEST_F(App, DefaultsThroughTheCalculationToTheResults) {
    Command(trafo::ui::cmOpenParam);
    Expect("Входные параметры");
    Expect("Коэффициент теплоотдачи с поверхности am= 0.00117");
    term->Key(tui::kbEnter);  // "Далее"
    Expect("Границы варьируемых параметров");
    Expect("от 0.10       до 7");
    term->Key(tui::kbEnter);  // "Расчет"
    Expect("Результаты оптимизации бороневого тарнсформатора");
    Expect("Критерий оптимизации:минимум массы");
    Expect("Оптимальная плотность тока j= 3.930");
    Expect("в сердечнике Pc= 7.103            в обмотках Pk= 3.949");
    term->Key(tui::kbEsc);
    Expect("Результаты", false);
    app->Run();
    EXPECT_EQ(app->Res[4].str(), "3.567");
    EXPECT_EQ(app->Par[15].str(), "0.00117");
}

TEST_F(App, OptionsChooseTheModelAndTheResultsTitle) {
    Command(trafo::ui::cmPar);
    Expect("(•) броневой");
    term->Keys({tui::kbDown, tui::kbTab, tui::kbDown, tui::kbTab, tui::kbDown, tui::kbDown});
    term->Key(tui::kbEnter);  // "Применить"
    term->Then([] {
        EXPECT_EQ(Unit1::state.F1, 1);
        EXPECT_EQ(Unit1::state.F2, 1);
        EXPECT_EQ(Unit1::state.F3, 2);
    });
    // Cancelled changes keep the flags.
    Command(trafo::ui::cmPar);
    Expect("(•) тороидальный");
    term->Keys({tui::kbUp, tui::kbEsc});
    term->Then([] { EXPECT_EQ(Unit1::state.F1, 1); });
    app->Run();
}

TEST_F(App, InductionAboveTheMaterialLimitShowsTheErrorAndTheBoundsAgain) {
    Unit1::state.F3 = 2;  // electrical steel: 0.3 T at most, the default range goes to 0.5
    Command(trafo::ui::cmOpenParam);
    term->Key(tui::kbEnter);
    term->Key(tui::kbEnter);
    Expect("Недопустимый диапозон");
    Expect("задания магнитной индукции");
    term->Key(tui::kbEnter);  // OK
    Expect("Границы варьируемых параметров");
    term->Key(tui::kbEsc);
    app->Run();
    EXPECT_EQ(app->Res[1].str(), "");  // no calculation ran
}

TEST_F(App, AFieldThatIsNotANumberIsNamedAndTheInputsOpenAgain) {
    Command(trafo::ui::cmOpenParam);
    term->Key(tui::kbBack);  // the first line's text is selected on focus
    term->Type("0,25");
    term->Key(tui::kbEnter);
    term->Key(tui::kbEnter);
    Expect("Коэффициент заполнения окна Ко");
    Expect("0.25");
    term->Key(tui::kbEnter);  // OK
    Expect("Входные параметры");
    term->Key(tui::kbEsc);
    app->Run();
    EXPECT_EQ(app->Par[1].str(), "0,25");
    EXPECT_EQ(app->Res[1].str(), "");
}

TEST_F(App, HelpOpensAtTheFocusedLineAndTheDialogGoesOn) {
    Command(trafo::ui::cmOpenParam);
    term->Key(tui::kbTab);  // row 2
    term->Key(tui::kbF1);
    Expect("Помощь");
    Expect("Кс - коэффициент заполнения сердечника");
    term->Key(tui::kbF1);  // a second request while help is open opens nothing more
    term->Key(tui::kbEsc);
    Expect("Входные параметры");
    Expect("Кс - коэффициент", false);
    term->Key(tui::kbEsc);
    app->Run();
}

TEST_F(App, HelpContextsOfTheOptionsDialogAndTheMenus) {
    // The material group with "Пермаллой" highlighted reports 1039 + 1, the context of "Применить".
    Command(trafo::ui::cmPar);
    term->Keys({tui::kbTab, tui::kbTab, tui::kbDown, tui::kbF1});
    Expect("Пермаллой и кнопка \"Применить\"");
    term->Keys({tui::kbEsc, tui::kbEsc});
    // An open menu: its highlighted item, here the second, "Записать данные в файл" (1002).
    term->Keys({tui::kbF10, tui::kbDown, tui::kbF1});
    Expect("Записывает результаты последнего расчета");
    term->Keys({tui::kbEsc, tui::kbEsc, tui::kbEsc});
    app->Run();
}

TEST_F(App, MissingHelpFileIsSaidAndHelpCanBeAskedAgain) {
    app->HelpFile = "no-such-help.hlp";
    for (int i = 0; i < 2; ++i) {
        term->Key(tui::kbF1);
        Expect("Невозможно открыть файл помощи no-such-help.hlp");
        term->Key(tui::kbEnter);
        Expect("Невозможно", false);
    }
    app->Run();
}

TEST_F(App, HelpFileThatIsADeviceIsRefusedNotReadForever) {
    app->HelpFile = "/dev/zero";
    term->Key(tui::kbF1);
    Expect("Файл помощи /dev/zero не является обычным файлом");
    term->Key(tui::kbEnter);
    Expect("Файл помощи", false);
    app->Run();
}

TEST_F(App, SavesTheResultsReportThroughTheFileDialog) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "report.out").string();
    app->Res[1] = "0.50";
    Command(tui::cmSave);
    Expect("Сохранить в файл");
    term->Key(tui::kbBack);
    term->Type(path);
    term->Key(tui::kbEnter);  // no default button in a save dialog: nothing happens
    Expect("Сохранить в файл");
    // The dialog (49 x 19) is centred on the desktop; its "Сохранить" button sits at (35, 3).
    term->Click(15 + 35 + 3, 3 + 3);
    Expect("Сохранить в файл", false);
    app->Run();
    std::ifstream f(path, std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    std::string expected = "0.50\r\n";
    for (int i = 2; i <= 18; ++i) expected += "\r\n";
    EXPECT_EQ(bytes.str(), expected);
    fs::remove_all(dir);
}

TEST_F(App, LoadsAnInputDataFileIntoTheInputDialog) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "data.inp").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "0.3\r\n";
        for (int i = 2; i <= 18; ++i) f << i << "\r\n";
        for (int k = 1; k <= 5; ++k) f << " 1.00000000000000E+0000 2.50000000000000E+0000\r\n";
    }
    Command(tui::cmOpen);
    Expect("Открыть файл");
    term->Key(tui::kbBack);
    term->Type(path);
    term->Key(tui::kbEnter);  // "Открыть" is the default button
    Expect("Коэффициент заполнения окна Ко= 0.300");
    Expect("Рабочая частота F= 18");
    term->Key(tui::kbEnter);
    Expect("от 1          до 2.500");
    term->Key(tui::kbEsc);
    app->Run();
    EXPECT_EQ(app->Par[1].str(), "0.300");
    EXPECT_EQ(app->MyBound.Boundr(5).str(), "2.500");
    fs::remove_all(dir);
}

TEST_F(App, HostileFileNamesInAnErrorMessageAreShownAsPrintableCells) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-names-" + std::to_string(getpid()));
    const std::string names[] = {
        "\x1b]2;PWNED\x07.inp",
        "\x1b[2J.inp",
        "csi\xc2\x9b"
        "2J.inp",
        "bad\xff.inp",
        "del\x7f.inp",
        "rtl\xe2\x80\xae"
        "pni.inp",
        std::string(246, 'n') + ".inp",
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const fs::path folder = dir / std::to_string(i);
        fs::create_directories(folder);
        std::ofstream(folder / names[i], std::ios::binary) << "0,25\r\n";
        Command(tui::cmOpen);
        Expect("Открыть файл");
        term->Key(tui::kbBack);
        term->Type(folder.string() + "/");
        term->Key(tui::kbEnter);                // into the folder
        term->Keys({tui::kbTab, tui::kbDown});  // its one file in the list
        term->Key(tui::kbEnter);                // "Открыть"
        Expect("Ошибка");
        term->Then([this, &names, i] {
            EXPECT_EQ(trafo_test::UnprintableCell(term->Shown()), "") << i << "\n" << Screen();
            EXPECT_NE(Screen().find("0,25"), std::string::npos) << i << "\n" << Screen();
        });
        term->Key(tui::kbEnter);  // closes the message
        Expect("Входные параметры");
        term->Key(tui::kbEsc);
    }
    app->Run();
    EXPECT_EQ(app->Par[1].str(), "0.250");  // the defaults: nothing was loaded
    fs::remove_all(dir);
}

TEST_F(App, SavingTheInputDataReopensTheBoundsDialog) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-save-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "data.inp").string();
    Command(trafo::ui::cmOpenParam);
    term->Key(tui::kbEnter);
    Expect("Границы варьируемых параметров");
    // "Запись в файл" at (24, 16) of the 60 x 20 bounds dialog centred at (10, 2).
    term->Click(10 + 24 + 3, 2 + 16);
    Expect("Сохранить в файл");
    term->Key(tui::kbBack);
    term->Type(path);
    term->Click(15 + 35 + 3, 3 + 3);  // "Сохранить"
    Expect("Сохранить в файл", false);
    Expect("Границы варьируемых параметров");
    term->Key(tui::kbEsc);
    app->Run();
    std::ifstream f(path, std::ios::binary);
    std::string first, last;
    std::getline(f, first);
    for (std::string line; std::getline(f, line);) last = line;
    EXPECT_EQ(first, "0.250\r");
    EXPECT_EQ(last, " 1.00000000000000E+0000 3.00000000000000E+0000\r");
    fs::remove_all(dir);
}

// The file dialog: every control at its place, in insertion order, with the button that each of
// the program's two option words asks for.
TEST(FileDialog, ControlsStandAtTheirPlacesWithTheButtonsOfTheOptions) {
    // A control as its type and text; a button with its command, and whether it is the default.
    auto describe = [](const tui::View& v) -> std::string {
        if (auto* b = dynamic_cast<const tui::Button*>(&v))
            return "button " + b->Title() + " " + std::to_string(b->Command()) +
                   (b->Flags() & tui::bfDefault ? " default" : "");
        if (auto* l = dynamic_cast<const tui::Label*>(&v)) return "label " + l->Text();
        if (dynamic_cast<const tui::InputLine*>(&v)) return "name line";
        if (dynamic_cast<const tui::HistoryButton*>(&v)) return "history";
        if (dynamic_cast<const tui::FileList*>(&v)) return "file list";
        if (dynamic_cast<const tui::ScrollBar*>(&v)) return "scroll bar";
        if (dynamic_cast<const tui::FileInfoPane*>(&v)) return "information pane";
        return "?";
    };
    auto place = [](const tui::Rect& r) {
        return std::to_string(r.a.x) + "," + std::to_string(r.a.y) + " - " + std::to_string(r.b.x) +
               "," + std::to_string(r.b.y);
    };
    using Control = std::pair<std::string, tui::Rect>;
    const struct {
        std::uint16_t options;
        std::string button;  // the first one, above "Отмена"
    } cases[] = {
        {tui::fdOpenButton, "button Открыть 800 default"},
        {tui::fdOkButton, "button Сохранить 800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const std::vector<Control> expected = {
            {"name line", {3, 3, 31, 4}},
            {"label Имя", {2, 2, 6, 3}},
            {"history", {31, 3, 34, 4}},
            {"scroll bar", {3, 14, 34, 15}},
            {"file list", {3, 6, 34, 14}},
            {"label Файлы", {2, 5, 8, 6}},
            {c.button, {35, 3, 46, 5}},
            {"button Отмена 11", {35, 6, 46, 8}},
            {"information pane", {1, 16, 48, 18}},
        };
        const trafo::ui::TMyFileDialog d("*.*", "Открыть файл", "Имя", c.options | tui::fdNoLoadDir,
                                         100);
        EXPECT_EQ(d.GetBounds(), (tui::Rect{15, 1, 64, 20}));
        EXPECT_EQ(d.Title(), "Открыть файл");
        EXPECT_EQ(d.Current(), d.NameLine());
        EXPECT_EQ(d.NameLine()->Text(), "*.*");
        ASSERT_EQ(d.ChildCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(describe(*d.ChildAt(i)), expected[i].first) << "control " << i;
            EXPECT_EQ(place(d.ChildAt(i)->GetBounds()), place(expected[i].second))
                << expected[i].first;
        }
    }
    // A longer wildcard is cut to the 79 characters of the name line.
    const trafo::ui::TMyFileDialog longer(std::string(90, '?'), "", "Имя", tui::fdNoLoadDir, 100);
    EXPECT_EQ(longer.WildCard(), std::string(79, '?'));
}

// The screen of each dialog, cell by cell, against a picture kept in tests/ui/data.
std::string ReadPicture(const std::string& name) {
    std::ifstream f(std::string(TRAFO_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST_F(App, DialogScreensMatchTheirPictures) {
    std::vector<std::string> shots;
    auto shot = [&] { term->Then([&] { shots.push_back(Screen()); }); };
    Command(trafo::ui::cmOpenParam);
    shot();  // input parameters
    term->Key(tui::kbEnter);
    shot();  // search bounds
    term->Key(tui::kbEnter);
    shot();  // results
    term->Key(tui::kbEsc);
    Command(trafo::ui::cmPar);
    shot();  // options
    term->Key(tui::kbEsc);
    app->Run();
    const char* pictures[] = {"params.txt", "bounds.txt", "results.txt", "options.txt"};
    ASSERT_EQ(shots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        if (std::getenv("TRAFO_WRITE_PICTURES")) {
            std::ofstream(std::string(TRAFO_TEST_DATA) + "/" + pictures[i], std::ios::binary)
                << shots[i];
        }
        EXPECT_EQ(shots[i], ReadPicture(pictures[i])) << pictures[i];
    }
}

TEST(HelpFile, HasATopicForEveryContextOfTheProgram) {
    tui::HelpFile help(TRAFO_HELP_FILE);
    ASSERT_TRUE(help.ok()) << help.message();
    EXPECT_NE(help.document().Find(trafo::ui::hcMainScreen), nullptr);
    for (std::uint16_t c = trafo::ui::hcFirstContext; c <= trafo::ui::hcLastContext; ++c)
        EXPECT_NE(help.document().Find(c), nullptr) << "context " << c;
}

}  // namespace
