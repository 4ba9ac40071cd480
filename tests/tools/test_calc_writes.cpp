// trafo-calc writing its files when the system stops it: a file size limit (ulimit -f) makes the
// write fail, which is reported, and a signal that ends the process in the middle of a picture
// leaves no temporary file behind. Neither leaves a truncated file in the target's place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../devices.h"
#include "process.h"

namespace {

namespace fs = std::filesystem;
using trafo_test::slurp;

using CalcWrites = trafo_test::ScratchFolderTest;

// trafo-calc started in `dir` with its standard output thrown away, its standard error into a
// pipe (a file could not take it under a size limit of 0) and the given limit on the size of the
// files it writes.
struct Child {
    pid_t pid = -1;
    int err = -1;
};

Child start(const std::vector<std::string>& args, const fs::path& dir,
            rlim_t file_size = RLIM_INFINITY) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const std::string device = trafo_test::device(trafo_test::Device::null);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int null = ::open(device.c_str(), O_RDWR);
        if (null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        // Signals as a shell's foreground command has them, whatever this test was started
        // with (a background job ignores SIGINT).
        for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const rlimit limit{file_size, file_size};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
        ::alarm(120);  // a run that hangs ends; kept across exec
        trafo_test::enter_locale(trafo_test::locale_for_runs());
        std::vector<char*> argv{const_cast<char*>(TRAFO_CALC)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(TRAFO_CALC, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Waits for the end of a child: its wait status and what it said on standard error.
int finish(const Child& c, std::string* err = nullptr) {
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = ::read(c.err, buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<std::size_t>(n));
    ::close(c.err);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (err) *err = said;
    return status;
}

std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

bool has_temporary(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().filename().string().rfind(".trafo-", 0) == 0) return true;
    return false;
}

// Beyond the size limit a write fails with "file too large" instead of ending the process; the
// command says so and exits 1, the file it would have replaced is as it was and the temporary
// file is gone. A limit above 0 lets the picture's first bytes through, so that the failure
// strikes in the middle of the file. The plotting library writes the list of its drivers (about
// 1 KiB) into a file of its own at its start, and ends the process without it: the plots get a
// limit that this list fits in and the plot does not.
TEST_F(CalcWrites, AFileSizeLimitIsAReportedFailureThatLeavesNoFile) {
    struct Case {
        std::vector<std::string> args;  // the file's name last
        rlim_t limit;
    };
    const Case cases[] = {
        {{"-o", "r.out"}, 0},
        {{"--drawing", "d.svg"}, 0},
        {{"--drawing", "d.png"}, 1024},
        {{"--drawing", "d.pdf"}, 1024},
        {{"--sweep", "F=1000,2000", "--plot", "p.svg"}, 16384},
        {{"--sweep", "F=1000,2000", "--plot", "p.png"}, 16384},
    };
    for (const Case& c : cases)
        for (const bool existed : {false, true}) {
            const std::string& name = c.args.back();
            SCOPED_TRACE(name + " under a limit of " + std::to_string(c.limit) +
                         (existed ? ", over an existing file" : ""));
            fs::remove_all(dir);
            fs::create_directories(dir);
            if (existed) std::ofstream(dir / name) << "old";
            std::string err;
            const int status = finish(start(c.args, dir, c.limit), &err);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 1) << err;
            EXPECT_NE(err.find("«" + name + "»: файл слишком велик."), std::string::npos) << err;
            if (existed) {
                EXPECT_EQ(names(dir), std::set<std::string>{name});
                EXPECT_EQ(slurp(dir / name), "old");
            } else {
                EXPECT_EQ(names(dir), std::set<std::string>{});
            }
        }
}

// The signals a user or the system sends to end a long plot. The temporary file is caught while
// it exists: the folder is watched until it appears, the process is stopped and the file looked
// at again, and only then is the signal sent. A plot that ends before its temporary file is seen
// proves nothing; it is tried again with more points.
TEST_F(CalcWrites, ASignalDuringAPlotLeavesNoTemporaryFile) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        bool caught = false;
        for (int points = 500; !caught && points <= 16000; points *= 2) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            const Child c = start(
                {"--sweep", "F=50:100000:" + std::to_string(points) + ":log", "--plot", "p.svg"},
                dir);
            ASSERT_GT(c.pid, 0);
            bool ended = false;
            while (!has_temporary(dir)) {
                if (::waitpid(c.pid, nullptr, WNOHANG) == c.pid) {
                    ended = true;
                    break;
                }
                ::usleep(1000);
            }
            if (ended) {
                ::close(c.err);
                continue;
            }
            ::kill(c.pid, SIGSTOP);
            int status = 0;
            ASSERT_EQ(::waitpid(c.pid, &status, WUNTRACED), c.pid);
            if (!WIFSTOPPED(status)) {  // it ended on its own meanwhile
                ::close(c.err);
                continue;
            }
            caught = has_temporary(dir);
            if (caught) ::kill(c.pid, sig);
            ::kill(c.pid, SIGCONT);
            status = finish(c);
            if (!caught) continue;
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), sig);
            EXPECT_FALSE(has_temporary(dir)) << *names(dir).begin();
            EXPECT_FALSE(fs::exists(dir / "p.svg"));
        }
        EXPECT_TRUE(caught) << "no plot lasted long enough to be signalled";
    }
}

}  // namespace
