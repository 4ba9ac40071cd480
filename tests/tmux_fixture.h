// A test fixture that runs a program in a real terminal: its own tmux server and an 80 x 25
// session, keys sent with send-keys, the screen read back with capture-pane. Tests skip when
// tmux is not installed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace trafo_test {

inline std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) out += buf.data();
    pclose(p);
    return out;
}

class TmuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "tmux is not installed";
        session_ = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                   "_e2e_" + std::to_string(::getpid());
        for (char& c : session_)
            if (c == '/') c = '_';  // parameterised suites are named "Prefix/Suite"
    }
    void TearDown() override {
        if (!session_.empty())
            std::system(("tmux -L " + session_ + " kill-server >/dev/null 2>&1").c_str());
    }
    // Runs a shell command as the only pane of a fresh 80 x 25 session, in `dir` when given.
    void Start(const std::string& command, const std::string& dir = "") {
        const std::string cmd = "tmux -L " + session_ + " -f /dev/null new-session -d -s " +
                                session_ + " -x 80 -y 25 " +
                                (dir.empty() ? "" : "-c '" + dir + "' ") + "\"" + command + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Replaces whatever runs in the pane with a new command.
    void Restart(const std::string& command) {
        const std::string cmd =
            "tmux -L " + session_ + " respawn-pane -k -t " + session_ + " \"" + command + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // What tmux knows of the pane's terminal modes, as "name=value" words.
    std::string Modes() {
        return Shell("tmux -L " + session_ + " display -p -t " + session_ +
                     " 'alternate=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_button_flag}"
                     "#{mouse_standard_flag} keypad=#{keypad_cursor_flag} cursor=#{cursor_flag}'");
    }
    // The process id of the pane's first child (the program under a shell), 0 when it has none.
    int Child() {
        const std::string pane =
            Shell("tmux -L " + session_ + " display -p -t " + session_ + " '#{pane_pid}'");
        return std::atoi(Shell("pgrep -P " + std::to_string(std::atoi(pane.c_str()))).c_str());
    }
    void Send(const std::string& keys) {
        std::system(("tmux -L " + session_ + " send-keys -t " + session_ + " " + keys).c_str());
    }
    std::string Capture() {
        return Shell("tmux -L " + session_ + " capture-pane -p -t " + session_);
    }
    // Waits (a few seconds at most) until the screen shows the text, and then until it stops
    // changing (a program's output may reach the terminal in more than one piece); returns the
    // last screen.
    std::string WaitFor(const std::string& text) {
        std::string screen;
        for (int i = 0; i < 150; ++i) {
            screen = Capture();
            if (screen.find(text) != std::string::npos) return Settled(screen);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return screen;
    }
    // Waits until the screen is as `shows` says, then until it stops changing; returns the last
    // screen. However loaded the machine, the wait follows the screen: it gives up only after a
    // minute (the test's own time limit is longer), so that the test then says what it showed.
    template <class Shows>
    std::string WaitUntil(Shows shows) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        std::string screen = Capture();
        while (!shows(screen) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            screen = Capture();
        }
        return Settled(screen);
    }
    // The screen once two captures 40 ms apart agree (a second at most).
    std::string Settled(std::string screen) {
        for (int i = 0; i < 25; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            std::string again = Capture();
            if (again == screen) break;
            screen = std::move(again);
        }
        return screen;
    }
    // Waits (a few seconds at most) until the screen no longer shows the text.
    void WaitGone(const std::string& text) {
        for (int i = 0; i < 150 && Capture().find(text) != std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool Alive() {
        return Shell("tmux -L " + session_ + " list-panes -t " + session_ +
                     " -F '#{pane_dead}' 2>/dev/null")
                   .find('0') != std::string::npos;
    }
    // Waits (briefly) for the program to end.
    void WaitForExit() {
        for (int i = 0; i < 100 && Alive(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string session_;
};

}  // namespace trafo_test
