// The interactive program in a real terminal: tmux at 80 x 25 in a folder holding its help file,
// keys sent, the screen read back, from the main screen through a calculation to the exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
    return out;
}

class Trafo : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        session_ = "trafo_e2e_" + std::to_string(::getpid());
        dir_ = fs::temp_directory_path() / session_;
        fs::create_directories(dir_);
        fs::copy_file(TRAFO_HELP_FILE, dir_ / "myhelp.hlp");
        const std::string cmd = "tmux -L " + session_ + " new-session -d -s " + session_ +
                                " -x 80 -y 25 -c '" + dir_.string() +
                                "' 'env LANG=C.UTF-8 LC_ALL=C.UTF-8 " TRAFO_PATH "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override {
        if (session_.empty()) return;
        std::system(("tmux -L " + session_ + " kill-server >/dev/null 2>&1").c_str());
        fs::remove_all(dir_);
    }
    void Send(const std::string& keys) {
        std::system(("tmux -L " + session_ + " send-keys -t " + session_ + " " + keys).c_str());
    }
    std::string Capture() {
        return Shell("tmux -L " + session_ + " capture-pane -p -t " + session_);
    }
    std::string WaitFor(const std::string& text) {
        std::string screen;
        for (int i = 0; i < 150; ++i) {
            screen = Capture();
            if (screen.find(text) != std::string::npos) return screen;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return screen;
    }
    // Waits (briefly) until the screen no longer shows the text.
    void WaitGone(const std::string& text) {
        for (int i = 0; i < 150 && Capture().find(text) != std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool Alive() {
        return Shell("tmux -L " + session_ + " list-panes -t " + session_ +
                     " -F '#{pane_dead}' 2>/dev/null")
                   .find('0') != std::string::npos;
    }
    std::string session_;
    fs::path dir_;
};

TEST_F(Trafo, FromTheMainScreenThroughACalculationToTheExit) {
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
    for (int i = 0; i < 100 && Alive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Alive()) << Capture();
}

}  // namespace
