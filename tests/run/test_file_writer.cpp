// Saving over what is already there: what may be replaced and what is refused, and a failure of
// any one system call leaving the old file whole and no temporary file behind.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../devices.h"
#include "run/file_writer.h"

namespace {

namespace fs = std::filesystem;
using trafo::Status;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

class FileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("trafo-writer-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream f(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The regular files of the folder (not through links) and their contents.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (fs::is_regular_file(e.symlink_status()))
                out[e.path().filename()] = get(e.path().filename());
        return out;
    }
    // replace_file(name, "new") by another user (uid, gid and supplementary groups; root is
    // left as it is), played by a child process with those ids, which needs root: 0 written, 1
    // refused, with the message.
    struct Written {
        int code = -1;
        std::string message;
    };
    Written write_as(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                     const std::string& name) const {
        // The message comes back through a pipe from the child.
        int fds[2];
        if (::pipe(fds) != 0) return {};
        const pid_t pid = ::fork();
        if (pid < 0) return {};
        if (pid == 0) {
            ::close(fds[0]);
            if (uid != 0 && (::setgroups(groups.size(), groups.data()) != 0 ||
                             ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0))
                ::_exit(2);
            const Status st = trafo::replace_file(path(name), "new");
            const ssize_t n = ::write(fds[1], st.message().data(), st.message().size());
            ::_exit(n < 0 ? 3 : st.ok() ? 0 : 1);
        }
        ::close(fds[1]);
        Written w;
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            w.message.append(buf, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) w.code = WEXITSTATUS(status);
        return w;
    }
    fs::path dir_;
};

TEST_F(FileWriter, FollowsLinksToARegularFileOrANewOneAndRefusesAnythingElse) {
    struct Case {
        const char* what;
        std::function<void()> prepare;     // what stands at "t.out" (and around it)
        std::vector<std::string> refused;  // empty: saved; else parts of the message
        std::string written_at;            // where the new bytes must be when saved
    };
    const auto link = [&](const std::string& to, const char* at) {
        fs::create_symlink(to, dir_ / at);
    };
    const std::string device = trafo_test::device(trafo_test::Device::null);
    const Case cases[] = {
        {"nothing there", [] {}, {}, "t.out"},
        {"a regular file", [&] { put("t.out", "old"); }, {}, "t.out"},
        {"a chain of links",
         [&] {
             put("real.out", "old");
             link("real.out", "mid.out");
             link(path("mid.out").c_str(), "t.out");
         },
         {},
         "real.out"},
        {"a link that leads nowhere", [&] { link("new.out", "t.out"); }, {}, "new.out"},
        {"a temporary file of an earlier save by this process beside it",
         [&] {
             put("t.out", "old");
             put(".trafo-" + std::to_string(::getpid()) + "-0.tmp", "stale");
         },
         {},
         "t.out"},
        {"a folder", [&] { fs::create_directory(dir_ / "t.out"); }, {"папка"}, ""},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path("t.out").c_str(), 0644), 0); }, {"канал"}, ""},
        {"a device behind a link",
         [&] { link(device, "t.out"); },
         {"символьное устройство", "«" + device + "»"},
         ""},
        {"a socket",
         [&] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             const std::string p = path("t.out");
             ASSERT_LT(p.size(), sizeof a.sun_path);
             p.copy(a.sun_path, p.size());
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
             ::close(s);
         },
         {"сокет"},
         ""},
        {"a file nobody may write",
         [&] {
             put("t.out", "old");
             fs::permissions(dir_ / "t.out", fs::perms::owner_read | fs::perms::group_read);
         },
         {"только для чтения"},
         ""},
        {"a file with a second name",
         [&] {
             put("t.out", "old");
             fs::create_hard_link(dir_ / "t.out", dir_ / "other.out");
         },
         {"жестких ссылок: 2"},
         ""},
        {"links in a loop", [&] { link("t.out", "t.out"); }, {trafo::system_reason(ELOOP)}, ""},
    };
    for (const Case& c : cases) {
        const bool needs_device = std::string(c.what) == "a device behind a link";
        if (needs_device && device.empty()) continue;  // root may not make one here
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.prepare();
        const std::vector<std::string> before = names();
        std::map<std::string, std::string> others = files();
        std::error_code ec;
        const std::string old = fs::is_regular_file(dir_ / "t.out", ec) ? get("t.out") : "";
        const Status st = trafo::replace_file(path("t.out"), "new\r\n");
        if (c.refused.empty()) {
            ASSERT_TRUE(st.ok()) << c.what << ": " << st.message();
            EXPECT_EQ(get(c.written_at), "new\r\n") << c.what;
            EXPECT_EQ(fs::is_symlink(dir_ / "t.out"), c.written_at != "t.out") << c.what;
            // Nothing else is touched, and no temporary file is left.
            others[c.written_at] = "new\r\n";
            EXPECT_EQ(files(), others) << c.what;
            continue;
        }
        ASSERT_FALSE(st.ok()) << c.what;
        EXPECT_TRUE(contains(st.message(), "«" + path("t.out") + "»")) << st.message();
        for (const std::string& part : c.refused)
            EXPECT_TRUE(contains(st.message(), part)) << c.what << ": " << st.message();
        EXPECT_EQ(names(), before) << c.what;
        if (!old.empty()) {
            EXPECT_EQ(get("t.out"), old) << c.what;
        }
        if (needs_device) {
            EXPECT_TRUE(trafo_test::still_a_device(device));
        }
    }
}

TEST_F(FileWriter, ThroughProcSelfFdOnlyARegularFile) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const Status st =
        trafo::replace_file("/proc/self/fd/" + std::to_string(pipe_fds[1]), "new\r\n");
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(contains(st.message(), "канал, а не обычный файл")) << st.message();

    put("t.out", "old");
    const int fd = ::open(path("t.out").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const Status through = trafo::replace_file("/proc/self/fd/" + std::to_string(fd), "new\r\n");
    ::close(fd);
    ASSERT_TRUE(through.ok()) << through.message();
    EXPECT_EQ(get("t.out"), "new\r\n");
    EXPECT_EQ(names(), std::vector<std::string>{"t.out"});

    // A file whose name is gone: the link names "…/t.out (deleted)", which is not where it lies.
    const int gone = ::open(path("t.out").c_str(), O_RDONLY);
    ASSERT_GE(gone, 0);
    ASSERT_EQ(::unlink(path("t.out").c_str()), 0);
    const Status lost = trafo::replace_file("/proc/self/fd/" + std::to_string(gone), "new\r\n");
    ::close(gone);
    ASSERT_FALSE(lost.ok());
    EXPECT_TRUE(contains(lost.message(), "не удалось найти, под каким именем он лежит"))
        << lost.message();
    EXPECT_EQ(names(), std::vector<std::string>{});
}

// The new file keeps the mode of the one it replaces, and its owner and group where the caller
// may give them: root always; a user, the group when they belong to it (else their own group,
// which gets none of the old group's rights).
TEST_F(FileWriter, KeepsThePermissionsOwnerAndGroupOfTheFileItReplaces) {
    put("t.out", "old");
    ASSERT_EQ(::chmod(path("t.out").c_str(), 0640), 0);
    ASSERT_TRUE(trafo::replace_file(path("t.out"), "new"));
    struct stat st;
    ASSERT_EQ(::stat(path("t.out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kAnn = 1234, kRoot = 0;
    constexpr gid_t kAnnsGroup = 1234, kShared = 2345;
    const struct {
        const char* what;
        uid_t owner, caller;
        std::vector<gid_t> groups;  // the caller's, besides their own
        gid_t kept;
        mode_t mode;
    } cases[] = {
        {"a user in the file's group", kAnn, kAnn, {kShared}, kShared, 0640},
        {"a user outside it", kAnn, kAnn, {}, kAnnsGroup, 0600},
        {"root, for another user's file", kAnn, kRoot, {}, kShared, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(::chown(dir_.c_str(), kAnn, kAnnsGroup), 0);
        put("t.out", "old");
        ASSERT_EQ(::chown(path("t.out").c_str(), c.owner, kShared), 0);
        ASSERT_EQ(::chmod(path("t.out").c_str(), 0640), 0);
        const auto [code, message] = write_as(c.caller, kAnnsGroup, c.groups, "t.out");
        ASSERT_EQ(code, 0) << message;
        ASSERT_EQ(get("t.out"), "new");
        ASSERT_EQ(::stat(path("t.out").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.kept);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(names(), std::vector<std::string>{"t.out"});
    }
}

// A link in a folder that anyone may write but only owners may delete from (as /tmp) is
// followed only when it is the caller's own or the folder owner's: anyone could have put it
// there, pointing at a file of the caller's, or at a folder of theirs to write into. That holds
// for every link on the way: the name's last part, a folder of the path, a folder a link leads
// to. Another user is played by a child process with that user's ids, which needs root.
TEST_F(FileWriter, ALinkInASharedFolderIsFollowedOnlyWhenItsOwnerIsTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    constexpr uid_t kRoot = 0, kAnn = 4321, kBob = 4322;
    enum class Where { last, folder, behind };  // of the link: shared/t.out, shared/d/, via a link
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner, link_owner, caller;
        bool followed;
        Where where = Where::last;
    };
    const Case cases[] = {
        {"another user's link in /tmp's kind of folder", 01777, kRoot, kAnn, kRoot, false},
        {"the caller's own link", 01777, kRoot, kRoot, kRoot, true},
        {"the folder owner's link", 01777, kAnn, kAnn, kRoot, true},
        {"a folder that is not sticky", 0777, kRoot, kAnn, kRoot, true},
        {"a sticky folder only its group may write", 01775, kRoot, kAnn, kRoot, true},
        {"another user's link, written by a user", 01777, kRoot, kBob, kAnn, false},
        {"a user's own link", 01777, kRoot, kAnn, kAnn, true},
        {"the folder owner's link, written by a user", 01777, kRoot, kRoot, kAnn, true},
        {"another user's link to a folder on the way", 01777, kRoot, kAnn, kRoot, false,
         Where::folder},
        {"the caller's own link to a folder on the way", 01777, kRoot, kRoot, kRoot, true,
         Where::folder},
        {"another user's link to a folder, written by a user", 01777, kRoot, kBob, kAnn, false,
         Where::folder},
        {"a folder link that is not in a sticky folder", 0777, kRoot, kAnn, kRoot, true,
         Where::folder},
        {"another user's folder link behind a trusted link", 01777, kRoot, kAnn, kRoot, false,
         Where::behind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "shared");
        fs::create_directories(dir_ / "open");
        ASSERT_EQ(::chmod(path("open").c_str(), 0777), 0);
        ASSERT_EQ(::chmod(path("shared").c_str(), c.folder_mode), 0);
        ASSERT_EQ(::chown(path("shared").c_str(), c.folder_owner, c.folder_owner), 0);
        put("open/real.out", "old");
        ASSERT_EQ(::chmod(path("open/real.out").c_str(), 0666), 0);
        // The link in the shared folder, and the name written.
        const std::string link = c.where == Where::last ? "shared/t.out" : "shared/d";
        fs::create_symlink(c.where == Where::last ? "../open/real.out" : "../open", dir_ / link);
        ASSERT_EQ(::lchown(path(link).c_str(), c.link_owner, c.link_owner), 0);
        std::string written = c.where == Where::last ? "shared/t.out" : "shared/d/real.out";
        if (c.where == Where::behind) {
            // The caller's own link beside the folder, to the name through the shared one.
            fs::create_symlink(path("shared/d/real.out"), dir_ / "mine.out");
            ASSERT_EQ(::lchown(path("mine.out").c_str(), c.caller, c.caller), 0);
            written = "mine.out";
        }

        const auto [code, message] = write_as(c.caller, c.caller, {}, written);
        ASSERT_EQ(code, c.followed ? 0 : 1) << message;
        EXPECT_TRUE(fs::is_symlink(dir_ / link));
        EXPECT_EQ(get("open/real.out"), c.followed ? "new" : "old");
        if (!c.followed) {
            EXPECT_EQ(message, "Файл «" + path(written) + "» не записан: ссылка «" + path(link) +
                                   "» лежит в общей папке «" + path("shared") +
                                   "» и принадлежит другому пользователю, по ней файл не "
                                   "пишется.");
        }
        EXPECT_EQ(names(), c.where == Where::behind
                               ? (std::vector<std::string>{"mine.out", "open", "shared"})
                               : (std::vector<std::string>{"open", "shared"}));
        std::vector<std::string> in_open;
        for (const auto& e : fs::directory_iterator(dir_ / "open"))
            in_open.push_back(e.path().filename());
        EXPECT_EQ(in_open, std::vector<std::string>{"real.out"});
    }
}

// The system's calls, of which the k-th fails with an input/output error (none for k = 0).
class FailingCalls : public trafo::FileCalls {
public:
    explicit FailingCalls(std::size_t k) : fail_at_(k) {}
    mutable std::vector<std::string> made;

    int stat_path(const char* p, struct stat* st) const override {
        return fail("stat") ? -1 : FileCalls::stat_path(p, st);
    }
    int lstat_path(const char* p, struct stat* st) const override {
        return fail("lstat") ? -1 : FileCalls::lstat_path(p, st);
    }
    ssize_t read_link(const char* p, char* buf, std::size_t size) const override {
        return fail("readlink") ? -1 : FileCalls::read_link(p, buf, size);
    }
    int access_path(const char* p, int mode) const override {
        return fail("access") ? -1 : FileCalls::access_path(p, mode);
    }
    int open(const char* p, int flags, mode_t mode) const override {
        return fail("open") ? -1 : FileCalls::open(p, flags, mode);
    }
    int fchown(int fd, uid_t uid, gid_t gid) const override {
        return fail("fchown") ? -1 : FileCalls::fchown(fd, uid, gid);
    }
    int fchmod(int fd, mode_t mode) const override {
        return fail("fchmod") ? -1 : FileCalls::fchmod(fd, mode);
    }
    ssize_t write(int fd, const void* buf, std::size_t size) const override {
        // Two bytes at a time, so that a failure can strike in the middle of the file.
        return fail("write") ? -1 : FileCalls::write(fd, buf, std::min<std::size_t>(size, 2));
    }
    int fsync(int fd) const override { return fail("fsync") ? -1 : FileCalls::fsync(fd); }
    int close(int fd) const override {
        // A close that fails has still closed the descriptor.
        const bool f = fail("close");
        const int r = FileCalls::close(fd);
        return f ? -1 : r;
    }
    int rename(const char* from, const char* to) const override {
        return fail("rename") ? -1 : FileCalls::rename(from, to);
    }
    int unlink(const char* p) const override { return fail("unlink") ? -1 : FileCalls::unlink(p); }

private:
    bool fail(const char* name) const {
        made.push_back(name);
        if (made.size() != fail_at_) return false;
        errno = EIO;
        return true;
    }
    std::size_t fail_at_;
};

TEST_F(FileWriter, AFailureOfAnyCallLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string old = "old contents of the report\r\n";
    const std::string next = "the new report, longer than the old one\r\n";
    const auto reset = [&] {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        put("t.out", old);
        ::chmod(path("t.out").c_str(), 0640);
        fs::create_symlink("t.out", dir_ / "link.out");
    };
    reset();
    const FailingCalls clean(0);
    ASSERT_TRUE(trafo::replace_file(path("link.out"), next, clean));
    const std::vector<std::string> calls = clean.made;
    const auto renamed = std::find(calls.begin(), calls.end(), "rename");
    ASSERT_NE(renamed, calls.end());
    for (const char* must : {"stat", "readlink", "open", "fchmod", "write", "fsync", "close"})
        EXPECT_NE(std::find(calls.begin(), renamed, must), renamed) << must;

    for (std::size_t k = 1; k <= calls.size(); ++k) {
        reset();
        const FailingCalls faulty(k);
        const Status st = trafo::replace_file(path("link.out"), next, faulty);
        const std::string call = std::to_string(k) + ": " + calls[k - 1];
        EXPECT_EQ(names(), (std::vector<std::string>{"link.out", "t.out"})) << call;
        if (k <= static_cast<std::size_t>(renamed - calls.begin()) + 1) {
            ASSERT_FALSE(st.ok()) << call;
            EXPECT_TRUE(contains(st.message(), trafo::system_reason(EIO))) << st.message();
            EXPECT_TRUE(contains(st.message(), path("link.out"))) << st.message();
            EXPECT_EQ(get("t.out"), old) << call;
        } else {
            // Flushing the folder after the rename: the new file is in place and stays.
            EXPECT_TRUE(st.ok()) << call << ": " << st.message();
            EXPECT_EQ(get("t.out"), next) << call;
        }
        struct stat s;
        ASSERT_EQ(::stat(path("t.out").c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 07777, 0640u) << call;
    }

    // The contents themselves fail (a drawing that cannot be made) after a part was written.
    reset();
    const Status failed = trafo::replace_file(path("link.out"), [](trafo::FileSink& sink) {
        sink.write("half of it");
        return Status::Error("no drawing");
    });
    EXPECT_EQ(failed.message(), "no drawing");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.out", "t.out"}));
    EXPECT_EQ(get("t.out"), old);
}

// Every reason the user is likely to meet is said in Russian; any other keeps its number and
// the system's own words, so that it can still be looked up.
TEST(SystemReason, IsRussianOrItsNumberWithTheSystemsText) {
    for (const int err : {ENOENT, EACCES, EPERM, ENOSPC, EDQUOT, EROFS, EISDIR, ENOTDIR,
                          ENAMETOOLONG, EMLINK, ELOOP, EIO, EFBIG}) {
        const std::string reason = trafo::system_reason(err);
        EXPECT_FALSE(reason.empty()) << err;
        EXPECT_EQ(reason.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos)
            << err << ": " << reason;
    }
    EXPECT_EQ(trafo::system_reason(ENOENT), "нет такого файла или папки");
    EXPECT_NE(trafo::system_reason(EMLINK), trafo::system_reason(ELOOP));
    EXPECT_EQ(trafo::system_reason(EOPNOTSUPP), "системная ошибка " + std::to_string(EOPNOTSUPP) +
                                                    " (" + std::strerror(EOPNOTSUPP) + ")");
}

}  // namespace
