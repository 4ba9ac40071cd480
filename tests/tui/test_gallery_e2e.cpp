// The gallery in a real terminal: tmux at 80 x 25, keys sent, the screen read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../tmux_fixture.h"

namespace {

class Gallery : public trafo_test::TmuxTest {
protected:
    void SetUp() override {
        TmuxTest::SetUp();
        if (IsSkipped()) return;
        Start("env LANG=C.UTF-8 LC_ALL=C.UTF-8 " GALLERY_PATH);
    }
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
    Send("-l '\x1b[M#.9'");
    screen = WaitFor("Элементы управления");
    EXPECT_NE(screen.find("Все виды элементов управления."), std::string::npos) << screen;
    Send("Escape");
    WaitFor("F2 Элементы");

    Send("M-x");
    WaitForExit();
    EXPECT_FALSE(Alive()) << Capture();
}

// Every way out leaves the terminal as it was: main screen, mouse reports off, keypad in its
// normal mode, cursor shown; a signal still ends the program as that signal (the shell sees
// 128 + its number). The gallery runs under a shell that outlives it, so the pane stays.
TEST_F(Gallery, EveryWayOutRestoresTheTerminal) {
    struct Case {
        std::string name;
        const char* keys;  // sent with send-keys, or
        int signal;        // sent to the process
    };
    std::vector<Case> cases = {{"Alt+X", "M-x", 0},
                               {"SIGTERM", nullptr, SIGTERM},
                               {"SIGHUP", nullptr, SIGHUP},
                               {"SIGINT", nullptr, SIGINT},
                               {"a crash (SIGSEGV)", nullptr, SIGSEGV},
                               {"an abort", nullptr, SIGABRT}};
    for (int sig :
         {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGRTMIN + 3})
        cases.push_back({strsignal(sig), nullptr, sig});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string marker = "ended" + std::to_string(i) + "=";
        const std::string mode = "mode" + std::to_string(i) + "=";
        // After the program: its exit status, and whether the line discipline is cooked again.
        Restart("LANG=C.UTF-8 LC_ALL=C.UTF-8 " GALLERY_PATH "; echo " + marker +
                "\\$?; stty -a | tr ' ' '\\n' | grep -xE -- '-?icanon' | sed s/^/" + mode +
                "/; sleep 30");
        WaitFor("F2 Элементы");
        EXPECT_EQ(Modes().rfind("alternate=1 ", 0), 0u) << c.name << ": running";
        const int pid = Child();
        ASSERT_GT(pid, 0) << c.name;
        if (c.keys)
            Send(c.keys);
        else
            ::kill(pid, c.signal);
        const std::string status = marker + std::to_string(c.signal ? 128 + c.signal : 0);
        const std::string screen = WaitFor(mode);
        EXPECT_NE(screen.find(status + "\n"), std::string::npos) << c.name << "\n" << screen;
        EXPECT_NE(screen.find(mode + "icanon\n"), std::string::npos) << c.name << "\n" << screen;
        EXPECT_EQ(Modes(), "alternate=0 mouse=000 keypad=0 cursor=1\n") << c.name;
    }
}

// Screen row `n` of a captured pane.
std::string Row(const std::string& screen, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = screen.find('\n', at);
        if (at == std::string::npos) return {};
        ++at;
    }
    return screen.substr(at, screen.find('\n', at) - at);
}

TEST_F(Gallery, ADialogFollowsTheMouseDraggingItsTopLine) {
    WaitFor("F2 Элементы");
    Send("F2");
    std::string screen = WaitFor("Элементы управления");
    // The 72 x 21 dialog is centred: its top line is screen row 2 from column 4.
    EXPECT_EQ(Row(screen, 2).rfind("░░░░╔═[■]═", 0), 0u) << screen;
    // xterm reports, 1-based coordinates plus 32: press at (40, 2), move with the button held
    // to (36, 3), release there.
    Send("-l '\x1b[M I#'");
    Send("-l '\x1b[M@E$'");
    Send("-l '\x1b[M#E$'");
    // The moved top line and the row the dialog left drawn as desktop again (which may come
    // after it), then the screen once it has settled.
    std::string desktop;
    for (int i = 0; i < 80; ++i) desktop += "░";
    screen = WaitUntil([&](const std::string& s) {
        return Row(s, 3).rfind("╔═[■]═", 0) == 0 && Row(s, 2) == desktop;
    });
    EXPECT_EQ(Row(screen, 3).rfind("╔═[■]═", 0), 0u) << screen;
    EXPECT_EQ(Row(screen, 2), desktop) << "the row the dialog left is desktop again";
    Send("Escape");
}

}  // namespace
