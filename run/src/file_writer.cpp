// Replacing a file safely, and the system's reasons in words.
#include "run/file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ending_signals.h"
#include "base/i18n.h"
#include "run/texts.h"

namespace trafo {

int FileCalls::stat_path(const char* path, struct stat* st) const { return ::stat(path, st); }
int FileCalls::lstat_path(const char* path, struct stat* st) const { return ::lstat(path, st); }
ssize_t FileCalls::read_link(const char* path, char* buf, std::size_t size) const {
    return ::readlink(path, buf, size);
}
int FileCalls::access_path(const char* path, int mode) const {
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}
int FileCalls::open(const char* path, int flags, mode_t mode) const {
    return ::open(path, flags, mode);
}
int FileCalls::fchown(int fd, uid_t uid, gid_t gid) const { return ::fchown(fd, uid, gid); }
int FileCalls::fchmod(int fd, mode_t mode) const { return ::fchmod(fd, mode); }
ssize_t FileCalls::write(int fd, const void* buf, std::size_t size) const {
    return ::write(fd, buf, size);
}
int FileCalls::fsync(int fd) const { return ::fsync(fd); }
int FileCalls::close(int fd) const { return ::close(fd); }
int FileCalls::rename(const char* from, const char* to) const { return ::rename(from, to); }
int FileCalls::unlink(const char* path) const { return ::unlink(path); }

const FileCalls& system_file_calls() {
    static const FileCalls calls;
    return calls;
}

namespace {

using base::tr_mark;

struct Reason {
    int err;
    const char* text;
};

// The reasons a user of this program meets; any other is shown by its number and the
// system's own text.
constexpr Reason kReasons[] = {
    {ENOENT, tr_mark("no such file or folder")},
    {EACCES, tr_mark("permission denied")},
    {EPERM, tr_mark("operation not permitted")},
    {ENOSPC, tr_mark("no space left on the disk")},
    {EDQUOT, tr_mark("disk quota exceeded")},
    {EROFS, tr_mark("read-only file system")},
    {EISDIR, tr_mark("it is a folder")},
    {ENOTDIR, tr_mark("a part of the path is not a folder")},
    {ENAMETOOLONG, tr_mark("the name is too long")},
    {ELOOP, tr_mark("too many symbolic links")},
    {EMLINK, tr_mark("too many links to the file")},
    {EIO, tr_mark("input/output error")},
    {EFBIG, tr_mark("the file is too large")},
    {EPIPE, tr_mark("the pipe's reading end is closed")},
    {EEXIST, tr_mark("the file already exists")},
    {EBUSY, tr_mark("the device or file is busy")},
    {ETXTBSY, tr_mark("the file is busy")},
    {ENXIO, tr_mark("no such device")},
    {ENODEV, tr_mark("no such device")},
    {EMFILE, tr_mark("too many open files")},
    {ENFILE, tr_mark("too many open files")},
    {ENOMEM, tr_mark("out of memory")},
    {EINVAL, tr_mark("invalid argument")},
    {EXDEV, tr_mark("a file cannot be moved to another file system")},
};

}  // namespace

std::string system_reason(int err) {
    for (const Reason& r : kReasons)
        if (r.err == err) return base::tr(r.text);
    return base::format(base::tr("system error {1} ({2})"),
                        {std::to_string(err), std::strerror(err)});
}

const char* kind_of_file(mode_t mode) {
    if (S_ISDIR(mode)) return base::tr("folder");
    if (S_ISCHR(mode)) return base::tr("character device");
    if (S_ISBLK(mode)) return base::tr("block device");
    if (S_ISFIFO(mode)) return base::tr("pipe");
    if (S_ISSOCK(mode)) return base::tr("socket");
    return base::tr("special file");
}

namespace {

constexpr int kMaxLinks = 40;  // as the system's own limit on links followed in one lookup

std::string quoted(const std::string& s) { return in_quotes(s); }

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link in a folder that anyone may write but only owners may delete from (sticky, as /tmp)
// may have been planted by anyone; as the kernel does, it is followed only when it is the
// caller's own or the folder owner's.
bool may_follow(const struct stat& link, const struct stat& folder) {
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & kShared) != kShared || link.st_uid == ::geteuid() ||
           link.st_uid == folder.st_uid;
}

// Walks the folders of `path` (all but its last part) one part at a time, as the system does,
// following each link met on the way only where may_follow allows: 0, or the errno that stopped
// it (a refused link with `refused_link` set to its name). A part that is missing or no folder is
// left for the write itself to report.
int check_folders(const FileCalls& sys, const std::string& path, std::string& refused_link) {
    std::vector<std::string> parts;  // still to walk, the next last
    const auto push_parts = [&parts](const std::string& p) {
        std::vector<std::string> split;
        for (std::size_t at = 0; at <= p.size();) {
            const std::size_t slash = std::min(p.find('/', at), p.size());
            if (slash > at) split.push_back(p.substr(at, slash - at));
            at = slash + 1;
        }
        parts.insert(parts.end(), split.rbegin(), split.rend());
    };
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return 0;
    push_parts(path.substr(0, slash));
    std::string at = path.front() == '/' ? "/" : ".";
    for (int links = 0; !parts.empty();) {
        const std::string part = parts.back();
        parts.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            // `at` holds no link: its parent is the name without its last part.
            const std::size_t cut = at.rfind('/');
            if (at == "/" || at == ".")
                at = at == "/" ? "/" : "..";
            else if (at == ".." || (at.size() > 2 && at.compare(at.size() - 3, 3, "/..") == 0))
                at += "/..";
            else
                at = cut == std::string::npos ? "." : cut == 0 ? "/" : at.substr(0, cut);
            continue;
        }
        const std::string next = (at == "/" ? "" : at) + "/" + part;
        const std::string name = at == "." ? part : next;
        struct stat st;
        if (sys.lstat_path(name.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISDIR(st.st_mode)) return 0;
            at = name;
            continue;
        }
        if (++links > kMaxLinks) return ELOOP;
        struct stat folder;
        if (sys.stat_path(at.c_str(), &folder) != 0) return errno;
        if (!may_follow(st, folder)) {
            refused_link = name;
            return EACCES;
        }
        char buf[PATH_MAX];
        const ssize_t n = sys.read_link(name.c_str(), buf, sizeof buf);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= sizeof buf) return ENAMETOOLONG;
        if (n == 0) return ENOENT;
        const std::string link(buf, static_cast<std::size_t>(n));
        if (link.front() == '/') at = "/";
        push_parts(link);
    }
    return 0;
}

// Follows symbolic links from path to the name that is finally there (or would be created):
// 0, or the errno that stopped it. `exists` tells whether something is there, described by st.
// A link that may not be followed, the name's last part or one of its folders, stops it with
// `refused_link` set to the link's name.
int final_name(const FileCalls& sys, const std::string& path, std::string& name, bool& exists,
               struct stat& st, std::string& refused_link) {
    name = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (const int err = check_folders(sys, name, refused_link)) return err;
        if (sys.lstat_path(name.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            exists = false;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return 0;
        }
        struct stat folder;
        if (sys.stat_path(folder_of(name).c_str(), &folder) != 0) return errno;
        if (!may_follow(st, folder)) {
            refused_link = name;
            return EACCES;
        }
        char buf[PATH_MAX];
        const ssize_t n = sys.read_link(name.c_str(), buf, sizeof buf);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= sizeof buf) return ENAMETOOLONG;
        if (n == 0) return ENOENT;
        const std::string link(buf, static_cast<std::size_t>(n));
        name = link.front() == '/' ? link : folder_of(name) + "/" + link;
    }
    return ELOOP;
}

// The names of the temporary files being written, for the signal handler to remove: a few
// slots, since writes may run on several threads. A name is armed before its file is created
// and disarmed only once it has been renamed or removed, so that no moment leaves a temporary
// file unknown to the handler; removing a name that is no longer there does no harm. The
// program does not change its folder while it writes, so a relative name stays right.
struct TempSlot {
    std::atomic<bool> taken{false};
    std::atomic<bool> armed{false};
    char name[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads TempSlot::armed");
TempSlot g_temp_slots[8];

// Holds one slot for the temporary names of one write (none when all are taken, which only
// more simultaneous writes than slots would do).
class TempGuard {
public:
    TempGuard() {
        for (TempSlot& s : g_temp_slots)
            if (!s.taken.exchange(true, std::memory_order_acquire)) {
                slot_ = &s;
                return;
            }
    }
    ~TempGuard() {
        if (!slot_) return;
        disarm();
        slot_->taken.store(false, std::memory_order_release);
    }
    TempGuard(const TempGuard&) = delete;
    TempGuard& operator=(const TempGuard&) = delete;
    void arm(const std::string& name) {
        if (!slot_ || name.size() >= sizeof slot_->name) return;
        disarm();
        std::memcpy(slot_->name, name.c_str(), name.size() + 1);
        slot_->armed.store(true, std::memory_order_release);
    }
    void disarm() {
        if (slot_) slot_->armed.store(false, std::memory_order_release);
    }

private:
    TempSlot* slot_ = nullptr;
};

// 0, or the errno of the write that failed.
int write_all(const FileCalls& sys, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = sys.write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

bool FileSink::write(std::string_view bytes) {
    if (error_ == 0) error_ = write_all(calls_, fd_, bytes);
    return error_ == 0;
}

Status replace_file(const std::string& path, std::string_view bytes, const FileCalls& sys) {
    return replace_file(
        path,
        [bytes](FileSink& sink) {
            sink.write(bytes);
            return Status::Ok();
        },
        sys);
}

Status replace_file(const std::string& path, const FileContents& contents, const FileCalls& sys) {
    std::string target;
    const auto named = [&] {
        return target.empty() || target == path
                   ? quoted(path)
                   : base::format(base::tr("{1} (a link to {2})"), {quoted(path), quoted(target)});
    };
    const auto failed = [&](int err) {
        return Status::Error(base::format(base::tr("Could not write the file {1}: {2}."),
                                          {named(), system_reason(err)}));
    };
    const auto refused = [&](const std::string& why) {
        return Status::Error(
            base::format(base::tr("The file {1} is not written: {2}."), {named(), why}));
    };

    bool exists = false;
    struct stat st;
    std::string refused_link;
    const int lookup = final_name(sys, path, target, exists, st, refused_link);
    if (!refused_link.empty()) {
        target.clear();
        return refused(base::format(base::tr("the link {1} lies in the shared folder {2} and "
                                             "belongs to another user; no file is written through "
                                             "it"),
                                    {quoted(refused_link), quoted(folder_of(refused_link))}));
    }
    // What the name leads to as the system sees it, which also sees through the links that
    // name no path, such as those in /proc/self/fd to a pipe.
    struct stat seen;
    const bool seen_ok = sys.stat_path(path.c_str(), &seen) == 0;
    const int seen_err = errno;
    if (seen_ok && !S_ISREG(seen.st_mode)) {
        if (!exists) target.clear();
        return refused(base::format(base::tr("it is a {1}, not a regular file"),
                                    {kind_of_file(seen.st_mode)}));
    }
    if (lookup) return failed(lookup);
    if (!seen_ok && seen_err != ENOENT) return failed(seen_err);
    if (seen_ok != exists || (exists && (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino)))
        return refused(base::tr("could not find the name it lies under"));
    if (exists) {
        // Root may write any file; a file that nobody may write is refused for root too.
        if ((st.st_mode & 0222) == 0) return refused(base::tr("the file is read-only"));
        if (::geteuid() != 0 && sys.access_path(target.c_str(), W_OK) != 0) {
            if (errno != EACCES) return failed(errno);
            return refused(base::tr("the file is read-only"));
        }
        // Replacing one name of a file with several would part it from its other names, which
        // would keep the old contents.
        if (st.st_nlink > 1)
            return refused(base::format(base::tr("the file has other names too (hard links: {1}), "
                                                 "which writing would not change"),
                                        {std::to_string(st.st_nlink)}));
    }

    const std::string folder = folder_of(target);
    TempGuard guard;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = folder + "/.trafo-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
               ".tmp";
        guard.arm(temp);
        fd = sys.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return failed(errno);
    }
    if (fd < 0) return failed(EEXIST);
    const auto abandon = [&](int err) {
        sys.close(fd);
        sys.unlink(temp.c_str());
        return failed(err);
    };
    if (exists) {
        // Root gives the new file the old one's owner and group; a user, the group, where they
        // belong to it (else it stays theirs: the system refuses, and the file is still written,
        // without the group's rights, which the old group's members had and the caller's own
        // group's members had not).
        mode_t mode = st.st_mode & 07777;
        if (::geteuid() == 0) {
            if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
                sys.fchown(fd, st.st_uid, st.st_gid) != 0)
                return abandon(errno);
        } else if (sys.fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            if (errno != EPERM) return abandon(errno);
            mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
        }
        if (sys.fchmod(fd, mode) != 0) return abandon(errno);
    }
    FileSink sink(sys, fd);
    const Status made = contents(sink);
    if (sink.error() != 0) return abandon(sink.error());
    if (!made) {
        sys.close(fd);
        sys.unlink(temp.c_str());
        return made;
    }
    if (sys.fsync(fd) != 0) return abandon(errno);
    if (sys.close(fd) != 0) {
        const int err = errno;
        sys.unlink(temp.c_str());
        return failed(err);
    }
    if (sys.rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        sys.unlink(temp.c_str());
        return failed(err);
    }
    // The new name is durable only once the folder itself is flushed; the file is in place
    // either way, so a failure here is not reported.
    const int dir = sys.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        sys.fsync(dir);
        sys.close(dir);
    }
    return Status::Ok();
}

namespace {

// What each signal did before the handler took it (indexed by the signal's number).
struct sigaction g_previous[_NSIG];

bool is_fault(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP;
}

// Async-signal-safe calls only.
void remove_temporary_files() {
    for (TempSlot& s : g_temp_slots)
        if (s.armed.load(std::memory_order_acquire)) ::unlink(s.name);
}

void on_ending_signal(int sig, siginfo_t* info, void*) {
    const int saved_errno = errno;
    remove_temporary_files();
    sigaction(sig, &g_previous[sig], nullptr);
    // A fault strikes again when the handler returns, now met by what was there before (the
    // default, or a sanitizer's report); any other signal is sent again, and arrives once the
    // handler has returned and the signal is no longer blocked.
    if (!is_fault(sig) || info == nullptr || info->si_code <= 0) raise(sig);
    errno = saved_errno;
}

}  // namespace

void guard_file_writes_against_signals() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
    signal(SIGXFSZ, SIG_IGN);
    // A library that ends the process itself (the plotting library on a fatal error) does so
    // through exit().
    std::atexit(remove_temporary_files);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_ending_signal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    const auto take = [&](int sig) {
        if (sigaction(sig, nullptr, &g_previous[sig]) == 0 && g_previous[sig].sa_handler != SIG_IGN)
            sigaction(sig, &sa, nullptr);
    };
    for (int sig : base::kEndingSignals) take(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig);
}

}  // namespace trafo
