// The interactive program on the in-memory terminal: its screen, the data entry sequence through
// the calculation to the results, the options, the induction-range error, context help, and
// saving through the file dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../devices.h"
#include "../tui/printable_cells.h"
#include "model/Unit1.h"
#include "pictures.h"
#include "run/defaults.h"
#include "tui/help/help_file.h"
#include "tui/terminal/memory_backend.h"
#include "ui/MyObject.h"
#include "ui/app.h"
#include "ui/help_contexts.h"
#include "ui/help_location.h"

namespace {

using trafo::TMyBound;
using trafo::TPar;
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

    // Checks, when the queue reaches this point, the text of the message box on top (wrapped on
    // the screen, so not to be found there in one piece).
    void ExpectMessage(const std::string& text) {
        term->Then([this, text] {
            std::string shown;
            if (const auto* box = dynamic_cast<const tui::Group*>(app->GetDesktop()->Current()))
                for (std::size_t i = 0; i < box->ChildCount() && shown.empty(); ++i)
                    if (auto* t = dynamic_cast<const tui::StaticText*>(box->ChildAt(i)))
                        shown = t->Text();
            EXPECT_EQ(shown, text) << Screen();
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

// The About box: the title line, then what it is, then the version the build was made as.
TEST_F(App, TheAboutBoxShowsTheVersion) {
    Command(trafo::ui::cmAbout);
    ExpectMessage(std::string("\x03Программа оптимизации  параметров трансформатора\r"
                              "\x03Броневые и тороидальные сердечники\r"
                              "\x03Версия ") +
                  TRAFO_EXPECTED_VERSION + " для терминалов Linux");
    Expect(std::string("Версия ") + TRAFO_EXPECTED_VERSION + " для терминалов Linux");
    term->Key(tui::kbEnter);
    app->Run();
}

// When no point within the bounds keeps the rise within the allowed one, a box says so before
// the results, once: the rise reached, the allowed one and the bounds to widen; then the results
// dialog opens as always.
TEST_F(App, ARiseAboveTheAllowedOneIsSaidBeforeTheResults) {
    trafo::fill_default_params(app->Par);
    app->Par[17] = "0.1";                        // t: a tenth of a degree
    app->ProgressDelay = std::chrono::hours(1);  // no progress box, however long it takes
    Command(trafo::ui::cmOpenParam);
    term->Keys({tui::kbEnter, tui::kbEnter});
    std::string said;
    term->Then([&] {
        if (const auto* box = dynamic_cast<const tui::Group*>(app->GetDesktop()->Current()))
            for (std::size_t i = 0; i < box->ChildCount(); ++i)
                if (auto* t = dynamic_cast<const tui::StaticText*>(box->ChildAt(i)))
                    said = t->Text();
    });
    Expect("Предупреждение");
    Expect("Результаты оптимизации", false);
    term->Key(tui::kbEnter);
    Expect("Результаты оптимизации бороневого тарнсформатора");
    Expect("Предупреждение", false);
    term->Key(tui::kbEsc);
    app->Run();
    ASSERT_TRUE(app->Report && app->Report->temperature.exceeded);
    // The design stands on the lower bounds of B, j, X and Z and on the upper one of Y.
    EXPECT_EQ(said,
              "Ни одна точка в границах поиска не держит перегрев в допустимых пределах: лучший "
              "вариант дает " +
                  app->Res[6].str() +
                  " град при допустимых 0.1. Расширьте границы, на которых он стоит: уменьшите "
                  "«Диапозон поиска оптимальной индукции: от», уменьшите «Диапозон поиска "
                  "оптимальной плотности тока: от», уменьшите «размер Х: от», увеличьте «размер "
                  "Y: до», уменьшите «размер Z: от».");
    EXPECT_EQ(app->Res[6].str(), "0.758");
}

// The bounds the box asks to widen are those the design stands on, save Z of a toroidal core,
// which the design does not depend on; with none left it asks to check the data.
TEST(RiseExceeded, TheBoxNamesTheBoundsThatMatter) {
    using Position = trafo::CalcReport::Position;
    const struct {
        std::uint8_t core;
        std::array<Position, 5> at;
        const char* tail;
    } cases[] = {
        {0,
         {Position::lower, Position::inside, Position::inside, Position::upper, Position::lower},
         "Расширьте границы, на которых он стоит: уменьшите «Диапозон поиска оптимальной "
         "индукции: от», увеличьте «размер Y: до», уменьшите «размер Z: от»."},
        {1,
         {Position::lower, Position::inside, Position::inside, Position::inside, Position::lower},
         "Расширьте границы, на которых он стоит: уменьшите «Диапозон поиска оптимальной "
         "индукции: от»."},
        {1,
         {Position::inside, Position::inside, Position::inside, Position::inside, Position::upper},
         "Проверьте исходные данные и границы."},
    };
    for (const auto& c : cases) {
        trafo::CalcReport report;
        report.options.F1 = c.core;
        report.results[5].text = "3.599";
        report.inputs[16].text = "0.1";
        report.at_bound = c.at;
        const std::string said = trafo::ui::RiseExceededText(report);
        EXPECT_EQ(said.rfind("Ни одна точка в границах поиска не держит перегрев в допустимых "
                             "пределах: лучший вариант дает 3.599 град при допустимых 0.1. ",
                             0),
                  0u)
            << said;
        EXPECT_NE(said.find(c.tail), std::string::npos) << said;
        EXPECT_EQ(said.size() - said.find(c.tail), std::string(c.tail).size()) << said;
    }
}

// The results dialog names the core type in its title and the criterion in its first line.
TEST_F(App, ResultsTitleAndCriterionLineFollowTheOptions) {
    const struct {
        std::uint8_t f1, f2;
        const char* title;
        const char* criterion;
    } cases[] = {
        {0, 0, "Результаты оптимизации бороневого тарнсформатора", "оптимизации:минимум массы"},
        {0, 1, "Результаты оптимизации бороневого тарнсформатора", "оптимизации:минимум объема"},
        {1, 0, "Результаты оптимизации тороидального тарнсформатора", "оптимизации:минимум массы"},
        {1, 1, "Результаты оптимизации тороидального тарнсформатора", "оптимизации:минимум объема"},
    };
    for (const auto& c : cases) {
        term->Then([&c] {
            Unit1::state.F1 = c.f1;
            Unit1::state.F2 = c.f2;
        });
        Command(trafo::ui::cmOpenParam);
        term->Keys({tui::kbEnter, tui::kbEnter});
        term->Then([this, &c] {
            // The title stands in the dialog's top line, the criterion right under it.
            const std::string top = Line(1), first = Line(2);
            EXPECT_NE(top.find(c.title), std::string::npos) << top;
            EXPECT_NE(first.find(std::string("Критерий ") + c.criterion + " "), std::string::npos)
                << first;
        });
        term->Key(tui::kbEsc);
    }
    app->Run();
}

// Which of B, j, X, Y, Z sit on a bound and how the temperature stands, as trafo-calc's table
// says it, become marks in the last cell of each value's line; nothing else on the screen moves.
TEST_F(App, TheResultsMarkWhatSitsOnABoundAndTheTemperatureLimit) {
    using Position = trafo::CalcReport::Position;
    const struct {
        const char* name;
        std::array<Position, 5> at_bound;
        bool active, exceeded;
        std::u32string marks;  // rows 1..6, '.' for none
    } cases[] = {
        {"nothing binds", {}, false, false, U"......"},
        {"B on its upper bound, the limit active",
         {Position::upper, Position::inside, Position::inside, Position::inside, Position::inside},
         true,
         false,
         U"▲....▲"},
        {"j, X, Z on their lower bounds, Y on its upper one, t above the limit",
         {Position::inside, Position::lower, Position::lower, Position::upper, Position::lower},
         true,
         true,
         U".▼▼▲▼!"},
    };
    // The last cell of the lines of rows 1..6 on the screen: the 70 x 22 dialog stands at (5, 1).
    const tui::Point cells[6] = {{5 + 47, 1 + 2}, {5 + 47, 1 + 3}, {5 + 14, 1 + 5},
                                 {5 + 29, 1 + 5}, {5 + 45, 1 + 5}, {5 + 29, 1 + 6}};
    std::string unmarked;
    for (const auto& c : cases) {
        trafo::CalcReport report;
        report.at_bound = c.at_bound;
        report.temperature.limit_active = c.active;
        report.temperature.exceeded = c.exceeded;
        const trafo::ui::ResultMarks marks = trafo::ui::MarksOf(report);
        term->Then([this, marks] {
            app->ExecuteDialog(
                std::make_unique<trafo::ui::tOutDialog>("минимум массы", "Результаты", marks));
        });
        term->Then([&, marks] {
            std::u32string shown;
            tui::Screen blanked = term->Shown();
            for (std::size_t k = 0; k < 6; ++k) {
                const char32_t ch = term->Shown().At(cells[k].x, cells[k].y).ch;
                shown += ch == U' ' ? U'.' : ch;
                blanked.At(cells[k].x, cells[k].y).ch = U' ';
                EXPECT_EQ(marks[k], c.marks[k] == U'.' ? 0 : c.marks[k]) << c.name << " " << k;
            }
            for (std::size_t k = 6; k < 18; ++k) EXPECT_EQ(marks[k], 0u) << c.name << " " << k;
            EXPECT_EQ(shown, c.marks) << c.name;
            if (unmarked.empty()) unmarked = blanked.ToString();
            EXPECT_EQ(blanked.ToString(), unmarked) << c.name;
        });
        term->Key(tui::kbEsc);
    }
    app->Run();
}

// A click on the label of a radio group gives the group the focus, so the arrows then change its
// choice and not that of the group focused before.
TEST_F(App, AClickOnARadioGroupsLabelFocusesTheGroup) {
    // The 47 x 13 options dialog stands centred at (16, 5) of the desktop, one line down.
    const struct {
        const char* label;
        int x, y;  // the label's first column, in the dialog
        int f1, f2, f3;
    } cases[] = {
        {"Тип сердечника", 2, 2, 1, 0, 0},
        {"Параметр оптимизации ", 24, 2, 0, 1, 0},
        {"Материал сердечника", 2, 5, 0, 0, 1},
    };
    for (const auto& c : cases) {
        term->Then([] { Unit1::reset_state(); });
        Command(trafo::ui::cmPar);
        if (c.x == 2 && c.y == 2) term->Key(tui::kbTab);  // away from the first group
        term->Click(16 + c.x + 2, 1 + 5 + c.y);
        term->Keys({tui::kbDown, tui::kbEnter});
        term->Then([&c] {
            EXPECT_EQ((std::vector<int>{Unit1::state.F1, Unit1::state.F2, Unit1::state.F3}),
                      (std::vector<int>{c.f1, c.f2, c.f3}))
                << c.label;
        });
    }
    app->Run();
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

// The dialog on top of the desktop as the user meets it: its title, the texts of its input lines,
// which of them has the focus (1-based) and whether all of that one's text is selected.
struct DialogState {
    std::string title;
    std::vector<std::string> texts;
    int focused = 0;
    bool all_selected = false;
};

DialogState TopDialog(const tui::Application& app) {
    DialogState d;
    const auto* dialog = dynamic_cast<const tui::Dialog*>(app.GetDesktop()->Current());
    if (!dialog) return d;
    d.title = dialog->Title();
    for (std::size_t i = 0; i < dialog->ChildCount(); ++i) {
        const auto* line = dynamic_cast<const tui::InputLine*>(dialog->ChildAt(i));
        if (!line) continue;
        d.texts.push_back(line->Text());
        if (line != dialog->Current()) continue;
        d.focused = static_cast<int>(d.texts.size());
        d.all_selected = line->SelStart() == 0 && line->SelEnd() == line->Text().size();
    }
    return d;
}

// After a refused calculation the road goes back to the dialog that holds the refused field,
// with every text as the user left it (no defaults filled in again, although the first field may
// be empty), the focus on that field and its text selected, so that what is typed replaces it.
TEST_F(App, ARefusedCalculationReturnsToTheRefusedFieldWithTheEditsKept) {
    using tui::MemoryBackend;
    struct Case {
        const char* name;
        std::function<void(MemoryBackend&)> edit;  // from the opened input dialog to "Расчет"
        const char* dialog;                        // the one that comes back
        int focused;
        std::vector<std::pair<int, std::string>> changed;  // texts unlike the defaults
        const char* fix;                                   // typed over the refused text
    };
    const Case cases[] = {
        {"first input line cleared",
         [](MemoryBackend& t) {
             t.Key(tui::kbBack);  // the first line's text is selected on opening
             t.Key(tui::kbTab);
             t.Type("0.7");
             t.Key(tui::kbTab);
             t.Type("1.2");
             t.Keys({tui::kbEnter, tui::kbEnter});  // "Далее", "Расчет"
         },
         "Входные параметры",
         1,
         {{1, ""}, {2, "0.7"}, {3, "1.2"}},
         "0.25"},
        {"a line in the middle that is not a number",
         [](MemoryBackend& t) {
             t.Keys({tui::kbTab, tui::kbTab, tui::kbTab, tui::kbTab});
             t.Type("abc");
             t.Keys({tui::kbEnter, tui::kbEnter});
         },
         "Входные параметры",
         5,
         {{5, "abc"}},
         "1270"},
        {"lower induction bound cleared",
         [](MemoryBackend& t) {
             t.Key(tui::kbEnter);  // "Далее"
             t.Key(tui::kbBack);
             t.Key(tui::kbTab);
             t.Type("0.4");
             t.Key(tui::kbEnter);  // "Расчет"
         },
         "Границы варьируемых параметров",
         1,
         {{1, ""}, {2, "0.4"}},
         "0.1"},
        {"upper bound of Z not positive",
         [](MemoryBackend& t) {
             t.Key(tui::kbEnter);
             for (int i = 0; i < 9; ++i) t.Key(tui::kbTab);
             t.Type("0");
             t.Key(tui::kbEnter);
         },
         "Границы варьируемых параметров",
         10,
         {{10, "0"}},
         "3"},
    };
    TPar par;
    TMyBound bound;
    trafo::fill_default_params(par);
    trafo::fill_default_bounds(bound);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool in_bounds = c.dialog == std::string("Границы варьируемых параметров");
        std::vector<std::string> expected;
        for (int i = 1; i <= (in_bounds ? 10 : 18); ++i)
            expected.push_back(in_bounds ? bound[i].str() : par[i].str());
        for (const auto& [field, text] : c.changed) expected[field - 1] = text;

        DialogState back;
        Command(trafo::ui::cmOpenParam);
        c.edit(*term);
        Expect("Ошибка");
        term->Key(tui::kbEnter);  // OK
        term->Then([&] { back = TopDialog(*app); });
        term->Type(c.fix);
        term->Key(tui::kbEnter);
        if (!in_bounds) term->Key(tui::kbEnter);  // through the bounds dialog to the calculation
        Expect("Результаты оптимизации");
        term->Key(tui::kbEsc);
        app->Run();
        EXPECT_EQ(back.title, c.dialog);
        EXPECT_EQ(back.texts, expected);
        EXPECT_EQ(back.focused, c.focused);
        EXPECT_TRUE(back.all_selected);
        // Defaults again for the next case.
        app->Par = par;
        app->MyBound = bound;
    }
}

// After the induction-range box the bounds come back with the focus on the upper induction
// bound («B до»), the one to lower, its text selected.
TEST_F(App, AfterTheInductionRangeBoxTheFocusIsOnTheUpperInductionBound) {
    Unit1::state.F3 = 2;  // electrical steel: 0.3 T at most, the default range goes to 0.5
    DialogState back;
    Command(trafo::ui::cmOpenParam);
    term->Keys({tui::kbEnter, tui::kbEnter});
    Expect("Недопустимый диапозон");
    term->Key(tui::kbEnter);  // OK
    term->Then([&] { back = TopDialog(*app); });
    term->Key(tui::kbEsc);
    app->Run();
    EXPECT_EQ(back.title, "Границы варьируемых параметров");
    EXPECT_EQ(back.focused, 2);
    EXPECT_TRUE(back.all_selected);
}

TEST_F(App, ARefusalInALoadedFilesDataReturnsToThatFieldWithTheLoadedTexts) {
    const fs::path dir =
        fs::temp_directory_path() / ("trafo-ui-refuse-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "data.inp").string();
    {
        std::ofstream f(path, std::ios::binary);
        for (int i = 1; i <= 18; ++i) f << (i == 7 ? "0" : "2") << "\r\n";
        f << " 1.00000000000000E-0001 5.00000000000000E-0001\r\n";
        for (int k = 2; k <= 5; ++k) f << " 1.00000000000000E+0000 2.50000000000000E+0000\r\n";
    }
    DialogState back;
    Command(tui::cmOpen);
    term->Key(tui::kbBack);
    term->Type(path);
    term->Key(tui::kbEnter);                   // "Открыть"
    term->Keys({tui::kbEnter, tui::kbEnter});  // "Далее", "Расчет"
    Expect("AF=» должно быть больше нуля, а записано «0».");
    term->Key(tui::kbEnter);
    term->Then([&] { back = TopDialog(*app); });
    term->Key(tui::kbEsc);
    app->Run();
    fs::remove_all(dir);
    std::vector<std::string> loaded(18, "2");
    loaded[6] = "0";
    EXPECT_EQ(back.title, "Входные параметры");
    EXPECT_EQ(back.texts, loaded);
    EXPECT_EQ(back.focused, 7);
    EXPECT_TRUE(back.all_selected);
}

// A long calculation shows how far it has got, and Esc stops it: back to the bounds dialog with
// its texts as they were, nothing computed kept.
TEST_F(App, ALongCalculationShowsItsProgressAndEscStopsIt) {
    app->ProgressDelay = std::chrono::milliseconds(0);
    Command(trafo::ui::cmOpenParam);
    term->Key(tui::kbEnter);  // "Далее"
    term->Keys({tui::kbTab, tui::kbTab, tui::kbTab});
    term->Type("100000");     // j up to 1e5: a search of minutes
    term->Key(tui::kbEnter);  // "Расчет"
    term->Then([this] {
        const std::string screen = Screen();
        EXPECT_NE(screen.find("Esc — прервать"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Поиск 1 из 9, вычислений: 2 048"), std::string::npos) << screen;
        EXPECT_NE(screen.find("Прошло времени: 0:0"), std::string::npos) << screen;
    });
    term->Key(tui::kbEsc);
    term->Then([this] {
        const DialogState d = TopDialog(*app);
        EXPECT_EQ(d.title, "Границы варьируемых параметров");
        ASSERT_EQ(d.texts.size(), 10u);
        EXPECT_EQ(d.texts[3], "100000");
        EXPECT_EQ(Screen().find("Esc — прервать"), std::string::npos) << Screen();
        for (std::size_t k = 1; k <= 18; ++k) EXPECT_EQ(app->Res[k].str(), "") << "Res" << k;
    });
    term->Key(tui::kbEsc);
    app->Run();
}

TEST(Progress, EvaluationsGroupedByThreesAndTheTimeElapsed) {
    const struct {
        long evaluations;
        long seconds;
        const char* text;
    } cases[] = {
        {0, 0, "Поиск 3 из 9, вычислений: 0\rПрошло времени: 0:00"},
        {999, 59, "Поиск 3 из 9, вычислений: 999\rПрошло времени: 0:59"},
        {1000, 60, "Поиск 3 из 9, вычислений: 1 000\rПрошло времени: 1:00"},
        {7555072, 754, "Поиск 3 из 9, вычислений: 7 555 072\rПрошло времени: 12:34"},
        {123456789012, 3723, "Поиск 3 из 9, вычислений: 123 456 789 012\rПрошло времени: 1:02:03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trafo::ui::ProgressText({3, c.evaluations}, std::chrono::seconds(c.seconds)),
                  c.text);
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

TEST_F(App, MissingHelpFileIsSaidWithItsFoldersAndHelpCanBeAskedAgain) {
    app->HelpFile = "no-such-help.hlp";
    app->ProgramFolder = "/opt/trafo/bin";
    const std::string said = "Невозможно открыть файл помощи " + tui::CurrentDirectory() +
                             "no-such-help.hlp\rНевозможно открыть файл помощи "
                             "/opt/trafo/share/trafo/no-such-help.hlp";
    for (int i = 0; i < 2; ++i) {
        term->Key(tui::kbF1);
        ExpectMessage(said);
        term->Key(tui::kbEnter);
        Expect("Невозможно", false);
    }
    app->Run();
}

TEST(HelpLocations, TheCurrentFolderThenBesideTheProgramThenTheInstallationEachAFullPath) {
    const struct {
        const char* name;
        const char* exe_folder;
        std::vector<std::string> places;
    } cases[] = {
        {"myhelp.hlp", "/usr/bin", {"/home/u/myhelp.hlp", "/usr/share/trafo/myhelp.hlp"}},
        {"myhelp.hlp", "/", {"/home/u/myhelp.hlp", "/share/trafo/myhelp.hlp"}},
        {"myhelp.hlp", "", {"/home/u/myhelp.hlp"}},
        {"myhelp.hlp",
         "/home/u/bin/../x/bin",
         {"/home/u/myhelp.hlp", "/home/u/x/share/trafo/myhelp.hlp"}},
        {"doc/my.hlp", "/usr/bin", {"/home/u/doc/my.hlp"}},
        {"/etc/my.hlp", "/usr/bin", {"/etc/my.hlp"}},
        {"myhelp.hlp", "/home/u/../u/x", {"/home/u/myhelp.hlp", "/home/u/share/trafo/myhelp.hlp"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trafo::ui::help_locations(c.name, "/home/u/", c.exe_folder), c.places)
            << c.name << " from " << c.exe_folder;
    // Run in the installation's own help folder: that one place, not tried twice.
    EXPECT_EQ(trafo::ui::help_locations("myhelp.hlp", "/usr/share/trafo/", "/usr/bin"),
              std::vector<std::string>{"/usr/share/trafo/myhelp.hlp"});

    // A program in its build folder, which holds a copy of the help file, started by its path
    // from anywhere, finds that copy; started in that folder it tries it once.
    const fs::path build =
        fs::temp_directory_path() / ("trafo-ui-build-" + std::to_string(getpid())) / "ui";
    fs::create_directories(build);
    std::ofstream(build / "myhelp.hlp") << ".topic 0 Help\nText.\n";
    const std::string beside = (build / "myhelp.hlp").string();
    const std::string share = (build.parent_path() / "share/trafo/myhelp.hlp").string();
    EXPECT_EQ(trafo::ui::help_locations("myhelp.hlp", "/home/u/", build.string()),
              (std::vector<std::string>{"/home/u/myhelp.hlp", beside, share}));
    EXPECT_EQ(trafo::ui::help_locations("myhelp.hlp", build.string() + "/", build.string()),
              (std::vector<std::string>{beside, share}));
    fs::remove_all(build.parent_path());
}

// A help file in the current folder that cannot serve (damaged, or some other program's) does
// not hide the installed one; when neither serves, both are named with their folders.
TEST_F(App, ADamagedHelpFileInTheCurrentFolderFallsBackToTheInstalledOne) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-help-" + std::to_string(getpid()));
    const fs::path work = dir / "work", share = dir / "share" / "trafo";
    fs::create_directories(work);
    fs::create_directories(share);
    fs::create_directories(dir / "bin");
    std::ofstream(work / "myhelp.hlp", std::ios::binary) << "\x01\x02 not a help file\n";
    fs::copy_file(TRAFO_HELP_FILE, share / "myhelp.hlp");
    const fs::path saved = fs::current_path();
    fs::current_path(work);
    app->HelpFile = "myhelp.hlp";
    app->ProgramFolder = (dir / "bin").string();
    term->Key(tui::kbF1);
    Expect("Программа находит оптимальную");
    term->Key(tui::kbEsc);
    term->Then([&] { std::ofstream(share / "myhelp.hlp", std::ios::binary) << ".topic\n"; });
    term->Key(tui::kbF1);
    term->Then([&] {
        std::string shown;
        if (const auto* box = dynamic_cast<const tui::Group*>(app->GetDesktop()->Current()))
            for (std::size_t i = 0; i < box->ChildCount() && shown.empty(); ++i)
                if (auto* t = dynamic_cast<const tui::StaticText*>(box->ChildAt(i)))
                    shown = t->Text();
        const std::size_t second = shown.find('\r');
        ASSERT_NE(second, std::string::npos) << shown;
        EXPECT_EQ(shown.rfind("Файл помощи «" + (work / "myhelp.hlp").string() + "» испорчен: ", 0),
                  0u)
            << shown;
        EXPECT_EQ(shown.substr(second + 1)
                      .rfind("Файл помощи «" + (share / "myhelp.hlp").string() + "» испорчен: ", 0),
                  0u)
            << shown;
    });
    term->Key(tui::kbEnter);
    app->Run();
    fs::current_path(saved);
    fs::remove_all(dir);
}

TEST_F(App, HelpFileThatIsADeviceIsRefusedNotReadForever) {
    const std::string zero = trafo_test::device(trafo_test::Device::zero);
    if (zero.empty()) GTEST_SKIP() << "root may not make a device here";
    app->HelpFile = zero;
    term->Key(tui::kbF1);
    ExpectMessage("Файл помощи «" + zero + "» не является обычным файлом.");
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
    term->Key(tui::kbEnter);  // in the name line: as "Сохранить"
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

// Neither the report nor the input data replaces a file unasked: "Нет" goes back to the file
// dialog with the name selected and leaves the file as it was, "Да" writes it. A name typed
// without an extension gets the dialog's.
TEST_F(App, SavingOverAnExistingFileAsksFirst) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-ask-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const struct {
        const char* name;
        const char* file;
        std::function<void(tui::MemoryBackend&)> open;  // up to the file dialog
    } cases[] = {
        {"report", "old.out",
         [](tui::MemoryBackend& t) { t.Post(tui::Event::Command(tui::cmSave)); }},
        {"input data", "old.inp",
         [](tui::MemoryBackend& t) {
             t.Post(tui::Event::Command(trafo::ui::cmOpenParam));
             t.Key(tui::kbEnter);
             t.Click(10 + 24 + 3, 2 + 16);  // "Запись в файл"
         }},
    };
    app->Res[1] = "0.50";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.file;
        std::ofstream(path, std::ios::binary) << "kept";
        const std::string typed = (dir / "old").string();  // the extension comes from the filter
        c.open(*term);
        Expect("Сохранить в файл");
        term->Key(tui::kbBack);
        term->Type(typed);
        term->Key(tui::kbEnter);
        ExpectMessage("Файл «" + path.string() + "» уже существует. Заменить?");
        term->Keys({tui::kbTab, tui::kbEnter});  // "Нет"
        term->Then([&] {
            const DialogState d = TopDialog(*app);
            EXPECT_EQ(d.title, "Сохранить в файл");
            ASSERT_EQ(d.texts.size(), 1u);
            EXPECT_EQ(d.texts[0], path.string());
            EXPECT_TRUE(d.all_selected);
        });
        term->Key(tui::kbEnter);
        Expect("уже существует");
        term->Key(tui::kbEnter);  // "Да"
        Expect("Сохранить в файл", false);
        term->Keys({tui::kbEsc, tui::kbEsc});
        app->Run();
        std::ifstream f(path, std::ios::binary);
        std::stringstream bytes;
        bytes << f.rdbuf();
        EXPECT_NE(bytes.str(), "kept");
        EXPECT_EQ(bytes.str().rfind(c.file[4] == 'o' ? "0.50\r\n" : "0.250\r\n", 0), 0u)
            << bytes.str();
    }
    fs::remove_all(dir);
}

// F2 before any calculation: a word that there is nothing to write, and no file dialog.
TEST_F(App, SavingTheReportBeforeAnyCalculationWritesNothing) {
    // A sentence that names the menu item in «…».
    EXPECT_NE(std::string(trafo::ui::kNoResultsYet).find("«Ввод данных с клавиатуры»"),
              std::string::npos);
    Command(tui::cmSave);
    ExpectMessage(trafo::ui::kNoResultsYet);
    Expect("Сохранить в файл", false);
    term->Key(tui::kbEnter);
    Expect("Результатов", false);
    app->Run();
}

// Up and Down move between the input lines of the input and the bounds dialogs, stop at the
// first and the last, and never reach a button, where Enter would end the dialog (typed text
// lost with «Отмена»); from a button Up goes back to the last line.
TEST_F(App, UpAndDownMoveAmongTheInputLinesOnly) {
    std::vector<int> focused;
    auto note = [&] { term->Then([&] { focused.push_back(TopDialog(*app).focused); }); };
    Command(trafo::ui::cmOpenParam);
    note();
    term->Key(tui::kbDown);
    note();
    term->Key(tui::kbUp);
    note();
    term->Type("0.3");
    term->Key(tui::kbUp);  // stays on the first line
    note();
    for (int i = 0; i < 20; ++i) term->Key(tui::kbDown);  // stays on the last
    note();
    term->Keys({tui::kbTab, tui::kbUp});  // from "Далее" to the last line
    note();
    term->Key(tui::kbEnter);  // "Далее", the default button: on to the bounds
    Expect("Границы варьируемых параметров");
    term->Keys({tui::kbUp, tui::kbDown, tui::kbDown});
    note();
    for (int i = 0; i < 12; ++i) term->Key(tui::kbDown);
    note();
    term->Keys({tui::kbTab, tui::kbTab, tui::kbDown});  // on "Запись в файл": Down does nothing
    note();
    term->Keys({tui::kbUp, tui::kbEsc});
    app->Run();
    EXPECT_EQ(focused, (std::vector<int>{1, 2, 1, 1, 18, 18, 3, 10, 0}));
    EXPECT_EQ(app->Par[1].str(), "0.3");
}

// The results dialog's own way to the report: its button "Записать в файл", then the file dialog.
TEST_F(App, TheResultsDialogsButtonWritesTheReport) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-out-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "results.out").string();
    Command(trafo::ui::cmOpenParam);
    term->Keys({tui::kbEnter, tui::kbEnter});
    Expect("Результаты оптимизации");
    // "Записать в файл" at (35, 19) of the 70 x 22 results dialog centred at (5, 0).
    term->Click(5 + 35 + 3, 1 + 19);
    Expect("Сохранить в файл");
    term->Key(tui::kbBack);
    term->Type(path);
    term->Click(15 + 35 + 3, 3 + 3);  // "Сохранить"
    Expect("Сохранить в файл", false);
    Expect("Результаты", false);  // the results dialog does not come back
    app->Run();
    std::ifstream f(path, std::ios::binary);
    std::stringstream bytes;
    bytes << f.rdbuf();
    std::string expected;
    for (int i = 1; i <= 18; ++i) expected += app->Res[i].str() + "\r\n";
    EXPECT_EQ(app->Res[2].str(), "3.930");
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

// The file named on the command line: loaded as F3 would load it, the input dialog opening on its
// data; a refused one is said over the main screen, which stays.
TEST_F(App, AFileNamedAtTheStartIsLoadedOrItsRefusalShownOverTheMainScreen) {
    const fs::path dir = fs::temp_directory_path() / ("trafo-ui-start-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string good = (dir / "good.inp").string(), bad = (dir / "bad.inp").string();
    {
        std::ofstream f(good, std::ios::binary);
        f << "0.3\r\n";
        for (int i = 2; i <= 18; ++i) f << i << "\r\n";
        for (int k = 1; k <= 5; ++k) f << " 1.00000000000000E+0000 2.50000000000000E+0000\r\n";
        std::ofstream(bad, std::ios::binary) << "0,25\r\n";
    }
    app->OpenAtStart(good);
    Expect("Коэффициент заполнения окна Ко= 0.300");
    Expect("Рабочая частота F= 18");
    term->Key(tui::kbEsc);
    term->Then([&] {
        EXPECT_EQ(app->GetDesktop()->Current(), nullptr);
        EXPECT_EQ(app->Histories()->Items(100), std::vector<std::string>{good});
    });
    app->Run();
    app->OpenAtStart(bad);
    Expect("Ошибка");
    Expect("Входные параметры", false);
    term->Key(tui::kbEnter);
    term->Then([&] {
        EXPECT_EQ(app->GetDesktop()->Current(), nullptr) << Screen();
        EXPECT_EQ(Line(1).find("░░░░"), 0u);
    });
    app->Run();
    EXPECT_EQ(app->Par[1].str(), "0.300");  // the good file's, the bad one changed nothing
    // A name that the file dialog would not take, being no file, is not offered again.
    const std::string missing = (dir / "missing.inp").string();
    app->OpenAtStart(missing);
    Expect("Ошибка");
    term->Key(tui::kbEnter);
    app->Run();
    EXPECT_EQ(app->Histories()->Items(100), (std::vector<std::string>{bad, good}));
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
        term->Then([this, i] {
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

// The screen of each dialog, cell by cell, against a picture kept in tests/ui/data (written by
// `make pictures`, never by the test).
TEST(Pictures, DialogScreensMatchTheirPictures) {
    const auto pictures = trafo::ui::pictures::TakeDialogPictures(TRAFO_HELP_FILE);
    ASSERT_EQ(pictures.size(), 6u);
    for (const auto& p : pictures) {
        std::ifstream f(std::string(TRAFO_TEST_DATA) + "/" + p.name, std::ios::binary);
        ASSERT_TRUE(f) << p.name << " is missing: `make pictures` writes it";
        std::stringstream kept;
        kept << f.rdbuf();
        // The first line that differs, readable.
        std::istringstream a(p.screen), b(kept.str());
        for (int row = 1; a || b; ++row) {
            std::string shown, expected;
            std::getline(a, shown);
            std::getline(b, expected);
            if (shown == expected) continue;
            ADD_FAILURE() << p.name << ", row " << row << ":\nshown: «" << shown << "»\nkept:  «"
                          << expected << "»";
            break;
        }
        EXPECT_TRUE(p.screen == kept.str()) << p.name;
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
