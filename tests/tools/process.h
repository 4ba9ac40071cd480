// trafo-calc as a process for the tests: its exit status, standard output and error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../devices.h"

namespace trafo_test {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The locale trafo-calc runs in: the tests' own Russian one (made by the build, see
// TRAFO_TEST_LOCALES) unless a test asks for another.
inline std::string& locale_for_runs() {
    static std::string locale = "ru_RU.UTF-8";
    return locale;
}

// In a child about to run trafo-calc: the locale it is to run in, whatever the tests' own
// environment says.
inline void enter_locale(const std::string& locale) {
    unsetenv("LANGUAGE");
    unsetenv("LC_MESSAGES");
    setenv("LC_ALL", locale.c_str(), 1);
    setenv("LOCPATH", TRAFO_TEST_LOCALES, 1);
}

// Runs trafo-calc with the arguments in the given folder, standard input from `in` (a null
// device of the test's own when not given, see devices.h), standard output into a file (or into
// `to`, when given), in locale_for_runs(). `prepare`, when given, runs in the child just before
// trafo-calc starts (to set a limit or a signal's disposition, which it inherits). One that
// hangs is ended after 30 s.
inline Outcome run(const std::vector<std::string>& args,
                   const fs::path& dir = fs::temp_directory_path(), const char* in = nullptr,
                   const char* to = nullptr, const std::function<void()>& prepare = {}) {
    const std::string locale = locale_for_runs();
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string null = in ? in : device(Device::null);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        alarm(30);  // kept across exec
        enter_locale(locale);
        if (!null.empty()) {
            std::freopen(null.c_str(), "r", stdin);
        } else {  // no device: a pipe with no writer reads as empty
            int ends[2];
            if (pipe(ends) != 0) _exit(127);
            close(ends[1]);
            dup2(ends[0], STDIN_FILENO);
            close(ends[0]);
        }
        std::freopen(to ? to : out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        if (prepare) prepare();
        std::vector<char*> argv{const_cast<char*>(TRAFO_CALC)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TRAFO_CALC, argv.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Outcome o;
    o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    o.out = to ? "" : slurp(out);
    o.err = slurp(err);
    return o;
}

// Runs in the given locale while it lives: InLocale c("C.UTF-8");
class InLocale {
public:
    explicit InLocale(std::string locale) : saved_(locale_for_runs()) {
        locale_for_runs() = std::move(locale);
    }
    ~InLocale() { locale_for_runs() = saved_; }
    InLocale(const InLocale&) = delete;
    InLocale& operator=(const InLocale&) = delete;

private:
    std::string saved_;
};

// A test with a fresh folder of its own, removed afterwards, for trafo-calc to run in.
class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("trafo-calc-test-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace trafo_test
