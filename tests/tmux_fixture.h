// A test fixture that runs a program in a real terminal: its own tmux server and an 80 x 25
// session, keys sent with send-keys, the screen read back with capture-pane. Tests skip when
// tmux is not installed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
        start_ = std::chrono::steady_clock::now();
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
    // However loaded the machine, a wait follows the screen: it costs nothing when the screen
    // comes, and gives up only after `limit`, or once the test has run for kTestBudget, below the
    // tmux tests' own time limit (180 s), so that a test whose program hangs still ends by itself
    // and says what the screen showed.
    static constexpr std::chrono::seconds kWaitLimit{30}, kTestBudget{150};
    std::chrono::steady_clock::time_point Deadline(std::chrono::seconds limit = kWaitLimit) const {
        return std::min(std::chrono::steady_clock::now() + limit, start_ + kTestBudget);
    }
    // Waits until the screen shows the text, and then until it stops changing (a program's
    // output may reach the terminal in more than one piece); returns the last screen.
    std::string WaitFor(const std::string& text) {
        return WaitUntil(
            [&](const std::string& screen) { return screen.find(text) != std::string::npos; });
    }
    // Waits until the screen is as `shows` says, then until it stops changing; returns the last
    // screen.
    template <class Shows>
    std::string WaitUntil(Shows shows, std::chrono::seconds limit = std::chrono::minutes(1)) {
        const auto deadline = Deadline(limit);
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
    // Waits until the screen no longer shows the text.
    void WaitGone(const std::string& text) {
        for (const auto deadline = Deadline(); Capture().find(text) != std::string::npos &&
                                               std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool Alive() {
        return Shell("tmux -L " + session_ + " list-panes -t " + session_ +
                     " -F '#{pane_dead}' 2>/dev/null")
                   .find('0') != std::string::npos;
    }
    // Waits for the program to end.
    void WaitForExit() {
        for (const auto deadline = Deadline();
             Alive() && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string session_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace trafo_test
