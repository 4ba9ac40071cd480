// The gallery in a real terminal: tmux at 80 x 25, keys sent, the screen read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Gathers what the command prints to standard output. The exit status is dropped, and a pipe that
// cannot be opened gives the same empty string as a command that prints nothing.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
    return out;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class Gallery : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
        // The process id keeps concurrent runs apart. The name also serves as the tmux socket
        // (-L), so each run has its own server and kill-server ends no other session.
        session_ = "gallery_e2e_" + std::to_string(::getpid());
        const std::string cmd = "tmux -L " + session_ + " new-session -d -s " + session_ +
                                " -x 80 -y 25 'env LANG=C.UTF-8 LC_ALL=C.UTF-8 " GALLERY_PATH "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override {
        // TearDown runs after a skip too; the name is then still empty and there is no server to
        // stop.
        if (!session_.empty())
            std::system(("tmux -L " + session_ + " kill-server >/dev/null 2>&1").c_str());
    }
    // The keys go into the shell command unquoted, so one call can pass several tmux arguments:
    // "Привет Enter" types the word and then presses Enter. Text with shell characters needs its
    // own quotes.
    void Send(const std::string& keys) {
        std::system(("tmux -L " + session_ + " send-keys -t " + session_ + " " + keys).c_str());
    }
    std::string Capture() {
        return Shell("tmux -L " + session_ + " capture-pane -p -t " + session_);
    }
    // Waits (briefly) until the screen shows the text.
    std::string WaitFor(const std::string& text) {
        std::string screen;
        // At most 100 looks, 20 ms apart: about two seconds plus the captures. On a timeout the
        // last screen is returned, so the caller's check fails and prints it.
        for (int i = 0; i < 100; ++i) {
            screen = Capture();
            if (screen.find(text) != std::string::npos) return screen;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return screen;
    }
    // A running pane reports 0. Once the program's exit has closed the session, list-panes prints
    // nothing and no 0 is found.
    bool Alive() {
        return Shell("tmux -L " + session_ + " list-panes -t " + session_ +
                     " -F '#{pane_dead}' 2>/dev/null")
                   .find('0') != std::string::npos;
    }
    std::string session_;
};

TEST_F(Gallery, ShowsItsScreenOpensTheControlsDialogAndQuits) {
    std::string screen = WaitFor("F2 Элементы");
    EXPECT_NE(screen.find("Диалоги  Файлы  Сообщения  Выход"), std::string::npos) << screen;
    EXPECT_NE(screen.find("░░░░"), std::string::npos) << screen;

    Send("F2");
    screen = WaitFor("Элементы управления");
    EXPECT_NE(screen.find("(•) броневой"), std::string::npos) << screen;
    EXPECT_NE(screen.find("▐↓▌"), std::string::npos) << screen;

    Send("Привет Enter");
    screen = WaitFor("Имя: Привет");
    EXPECT_NE(screen.find("Информация"), std::string::npos) << screen;

    Send("Enter");
    // A click (xterm mouse report: press, release) on the status line's "F2" item.
    Send("-l '\x1b[M .9'");
    // After ESC [ M each byte is a value plus 32: '#' (35) is 3, a release, '.' (46) is column 14
    // and '9' (57) is row 25, the bottom line.
    Send("-l '\x1b[M#.9'");
    screen = WaitFor("Элементы управления");
    EXPECT_NE(screen.find("Все виды элементов управления."), std::string::npos) << screen;
    Send("Escape");
    WaitFor("F2 Элементы");

    Send("M-x");
    for (int i = 0; i < 100 && Alive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Alive()) << Capture();
}

}  // namespace
