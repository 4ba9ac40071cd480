// The interactive program in a real terminal: tmux at 80 x 25, keys sent, the screen read back:
// from the main screen through a calculation to the exit, in the C locale, and installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../devices.h"
#include "../tmux_fixture.h"

namespace {

namespace fs = std::filesystem;

class Trafo : public trafo_test::TmuxTest {
protected:
    void SetUp() override {
        TmuxTest::SetUp();
        if (IsSkipped()) return;
        dir_ = fs::temp_directory_path() / session_;
        fs::create_directories(dir_);
    }
    // Starts the program in a folder holding its help file.
    void StartWithHelp(const std::string& environment) {
        fs::copy_file(TRAFO_HELP_FILE, dir_ / "myhelp.hlp");
        Start(environment + " " TRAFO_PATH, dir_.string());
    }
    void TearDown() override {
        TmuxTest::TearDown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(Trafo, FromTheMainScreenThroughACalculationToTheExit) {
    StartWithHelp("env LANG=C.UTF-8 LC_ALL=C.UTF-8");
    std::string screen = WaitFor("F3 Загрузка данных из файла");
    EXPECT_NE(screen.find("  Работа с данными  Настройки  Помощь  Выход"), std::string::npos)
        << screen;

    Send("F1");
    screen = WaitFor("Программа находит оптимальную");
    EXPECT_NE(screen.find("Помощь"), std::string::npos) << screen;
    Send("Escape");
    WaitGone("Программа находит оптимальную");

    Send("F3");
    screen = WaitFor("Открыть файл");
    EXPECT_NE(screen.find("*.inp"), std::string::npos) << screen;
    Send("Escape");
    WaitGone("Открыть файл");
    screen = WaitFor("Входные параметры");
    EXPECT_NE(screen.find("Рабочая частота F= 12000"), std::string::npos) << screen;

    Send("Enter");
    WaitFor("Границы варьируемых параметров");
    WaitGone("Входные параметры");
    Send("Enter");
    screen = WaitFor("Результаты оптимизации бороневого тарнсформатора");
    EXPECT_NE(screen.find("Оптимальная плотность тока j= 3.930"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Вес магнитопровода Gс= 0.258"), std::string::npos) << screen;
    // B on the upper bound of its range and the temperature limit active, marked.
    EXPECT_NE(screen.find("B= 0.50         ▲ [Тл]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("t= 54.400         ▲ [град]"), std::string::npos) << screen;
    Send("Escape");
    WaitGone("Результаты оптимизации");

    Send("M-x");
    WaitForExit();
    EXPECT_FALSE(Alive()) << Capture();
}

// Without a locale (cron, env -i, many containers) the texts and frames still reach the terminal.
class TrafoInLocale : public Trafo, public testing::WithParamInterface<const char*> {};

TEST_P(TrafoInLocale, ShowsItsTextsAndFrames) {
    StartWithHelp(GetParam());
    std::string screen = WaitFor("Работа с данными");
    EXPECT_NE(screen.find("F3 Загрузка данных из файла"), std::string::npos) << screen;
    Send("F1");
    screen = WaitFor("Программа находит оптимальную");
    EXPECT_NE(screen.find("═"), std::string::npos) << screen;
    EXPECT_EQ(screen.find('?'), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Plain, TrafoInLocale,
                         testing::Values("env -i TERM=screen", "env -i TERM=screen LANG=C",
                                         "env -i TERM=screen LC_ALL=POSIX"));

// An installed tree, moved anywhere: bin/trafo finds share/trafo/myhelp.hlp from any folder,
// also from one holding a myhelp.hlp of something else.
class InstalledTrafo : public Trafo, public testing::WithParamInterface<const char*> {};

TEST_P(InstalledTrafo, FindsItsHelpFromAnyFolder) {
    const fs::path prefix = dir_ / "prefix", elsewhere = dir_ / "home";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "trafo");
    fs::create_directories(elsewhere);
    fs::copy_file(TRAFO_PATH, prefix / "bin" / "trafo");
    fs::copy_file(TRAFO_HELP_FILE, prefix / "share" / "trafo" / "myhelp.hlp");
    if (*GetParam()) std::ofstream(elsewhere / "myhelp.hlp", std::ios::binary) << GetParam();
    Start("env LANG=C.UTF-8 " + (prefix / "bin" / "trafo").string(), elsewhere.string());
    WaitFor("Работа с данными");
    Send("F1");
    const std::string screen = WaitFor("Программа находит оптимальную");
    EXPECT_NE(screen.find("Программа находит оптимальную"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Файл помощи"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Невозможно открыть файл помощи"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(HelpInTheCurrentFolder, InstalledTrafo,
                         testing::Values("", "MZ\x90\x00\x03 a foreign binary",
                                         ".topic 0 Broken\n{unclosed\n"));

// Saving from the keyboard in a real terminal: a name typed without an extension and Enter write
// the report; the same name again asks before the file is replaced.
TEST_F(Trafo, TheReportIsSavedByEnterAndAnExistingOneOnlyWhenConfirmed) {
    StartWithHelp("env LANG=C.UTF-8");
    WaitFor("F3 Загрузка данных из файла");
    Send("F2");  // nothing computed yet: nothing to write
    std::string screen = WaitFor("Результатов еще нет");
    EXPECT_EQ(screen.find("Сохранить в файл"), std::string::npos) << screen;
    Send("Enter");
    WaitGone("Результатов еще нет");
    Send("F3");  // no file chosen: on to the input dialog with its defaults
    WaitFor("Открыть файл");
    Send("Escape");
    WaitFor("Входные параметры");
    Send("Enter");
    WaitFor("Границы варьируемых параметров");
    Send("Enter");
    WaitFor("Результаты оптимизации");
    Send("Escape");
    WaitGone("Результаты оптимизации");
    const std::string report = (dir_ / "report").string();
    for (int round = 0; round < 2; ++round) {
        Send("F2");
        WaitFor("Сохранить в файл");
        Send("BSpace");
        Send("-l '" + report + "'");
        Send("Enter");
        if (round == 1) {
            screen = WaitFor("уже существует");
            EXPECT_NE(screen.find("Заменить?"), std::string::npos) << screen;
            Send("Enter");  // "Да"
        }
        WaitGone("Сохранить в файл");
        EXPECT_TRUE(fs::exists(report + ".out")) << Capture();
        fs::resize_file(report + ".out", 0);
    }
    EXPECT_EQ(fs::file_size(report + ".out"), 0u);  // emptied after the second write, not before
}

// `trafo FILE.inp` starts with the file loaded: the input dialog shows its data at once.
TEST_F(Trafo, AFileOnTheCommandLineOpensTheInputDialogOnItsData) {
    {
        std::ofstream f(dir_ / "start.inp", std::ios::binary);
        f << "0.3\r\n";
        for (int i = 2; i <= 18; ++i) f << i << "\r\n";
        for (int k = 1; k <= 5; ++k) f << " 1.00000000000000E+0000 2.50000000000000E+0000\r\n";
    }
    fs::copy_file(TRAFO_HELP_FILE, dir_ / "myhelp.hlp");
    Start("env LANG=C.UTF-8 " TRAFO_PATH " start.inp", dir_.string());
    const std::string screen = WaitFor("Входные параметры");
    EXPECT_NE(screen.find("Коэффициент заполнения окна Ко= 0.300"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Рабочая частота F= 18"), std::string::npos) << screen;
    Send("Escape");
    WaitGone("Входные параметры");
    Send("M-x");
    WaitForExit();
    EXPECT_FALSE(Alive()) << Capture();
}

// --help and --version print and end (a failure to print is said); a wrong call is said on standard
// error with exit code 2 before the terminal is taken, so even without one (standard input not a
// terminal here).
TEST(TrafoCommandLine, HelpVersionAndWrongCalls) {
    const struct {
        const char* args;
        const char* out_starts;
        const char* err;
        int rc;
    } cases[] = {
        {"--help", "Использование: trafo [ФАЙЛ.inp]\n", "", 0},
        {"-h", "Использование: trafo [ФАЙЛ.inp]\n", "", 0},
        {"--version", "trafo ", "", 0},
        // What cannot be printed is said, as any failure is (FULL: a full device of the test's).
        {"--help >FULL", "", "trafo: Не удалось записать стандартный вывод: на диске нет места.\n",
         1},
        {"--bogus", "",
         "trafo: неизвестный параметр «--bogus»\n"
         "Использование: trafo [ФАЙЛ.inp] | --help | --version\n",
         2},
        {"a.inp b.inp", "",
         "trafo: лишний аргумент «b.inp»: файл данных задается один\n"
         "Использование: trafo [ФАЙЛ.inp] | --help | --version\n",
         2},
    };
    const std::string tmp = ::testing::TempDir() + "trafo-cli-" + std::to_string(::getpid());
    const std::string full = trafo_test::device(trafo_test::Device::full);
    for (const auto& c : cases) {
        std::string args = c.args;
        if (const std::size_t at = args.find("FULL"); at != std::string::npos) {
            if (full.empty()) continue;  // root may not make a device here
            args.replace(at, 4, full);
        }
        // Standard input: an empty pipe.
        const std::string out = trafo_test::Shell("true | " + std::string(TRAFO_PATH) + " " + args +
                                                  " 2>" + tmp + ".err; echo \"rc=$?\"");
        const std::string err = trafo_test::Shell("cat " + tmp + ".err");
        EXPECT_EQ(out.rfind(c.out_starts, 0), 0u) << c.args << "\n" << out;
        const std::string rc = "rc=" + std::to_string(c.rc) + "\n";
        EXPECT_TRUE(out.size() >= rc.size() &&
                    out.compare(out.size() - rc.size(), rc.size(), rc) == 0)
            << c.args << "\n"
            << out;
        EXPECT_EQ(err, c.err) << c.args;
    }
    std::remove((tmp + ".err").c_str());
}

// The column (in characters) where `what` first or last stands in a captured row, -1 if nowhere.
int ColumnOf(const std::string& row, const std::string& what, bool last = false) {
    const std::size_t at = last ? row.rfind(what) : row.find(what);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
    return column;
}

// A file name of double-width characters takes one cell for each, as every character the program
// draws: the list's divider and the dialog's frame stay in their columns on every row, with the
// name in the list, in the name line and in the information pane.
TEST_F(Trafo, ADoubleWidthFileNameKeepsTheFileDialogsColumns) {
    for (const char* name : {"a.inp", "漢字漢字漢字漢字漢字漢字.inp"})
        std::ofstream(dir_ / name) << "1\r\n";
    StartWithHelp("env LANG=C.UTF-8");
    WaitFor("Работа с данными");
    Send("F3");
    WaitFor("Открыть файл");
    Send("Tab Down Down");  // the list, then past "../" and a.inp to the wide name
    const std::string screen = WaitFor("????????????.inp");
    std::vector<std::string> rows;
    std::istringstream lines(screen);
    for (std::string row; std::getline(lines, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), 25u) << screen;
    // The dialog: rows 3..21 from column 15 to 63; its list: rows 9..16, divider in column 32.
    for (int y = 4; y <= 20; ++y) {
        EXPECT_EQ(ColumnOf(rows[y], "║"), 15) << "row " << y << "\n" << screen;
        EXPECT_EQ(ColumnOf(rows[y], "║", true), 63) << "row " << y << "\n" << screen;
    }
    for (int y = 9; y <= 16; ++y)
        EXPECT_EQ(ColumnOf(rows[y], "│"), 32) << "row " << y << "\n" << screen;
    // After ../ and a.inp, cut to its column with a mark.
    EXPECT_EQ(ColumnOf(rows[11], "????????????…"), 19) << screen;
    EXPECT_EQ(ColumnOf(rows[21], "╝"), 63) << screen;
}

// Without a terminal the program starts nothing: one line on standard error, exit code 1.
TEST(TrafoWithoutATerminal, SaysSoOnStandardErrorAndFails) {
    const std::string said =
        trafo_test::Shell(std::string(TRAFO_PATH) + " </dev/null 2>&1 >/dev/null; echo \"rc=$?\"");
    EXPECT_EQ(said, "trafo: Нет терминала для полноэкранной работы.\nrc=1\n");
}

// A terminal that cannot put the cursor anywhere is refused as plainly, before the screen is
// touched.
TEST_F(Trafo, ATerminalThatCannotAddressTheCursorIsRefused) {
    Start("env TERM=dumb " TRAFO_PATH "; echo rc=\\$?; sleep 30", dir_.string());
    const std::string screen = WaitFor("rc=");
    EXPECT_NE(screen.find("trafo: Терминал «dumb» не умеет ставить курсор"), std::string::npos)
        << screen;
    EXPECT_NE(screen.find("\nrc=1\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("F3 Загрузка"), std::string::npos) << screen;
}

}  // namespace
