// The interactive program in a real terminal: tmux at 80 x 25, keys sent, the screen read back:
// from the main screen through a calculation to the exit, in the C locale, and installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// Without a terminal the program starts nothing: one line on standard error, exit code 1.
TEST(TrafoWithoutATerminal, SaysSoOnStandardErrorAndFails) {
    const std::string said =
        trafo_test::Shell(std::string(TRAFO_PATH) + " </dev/null 2>&1 >/dev/null; echo \"rc=$?\"");
    EXPECT_EQ(said, "trafo: Нет терминала для полноэкранной работы\nrc=1\n");
}

}  // namespace
