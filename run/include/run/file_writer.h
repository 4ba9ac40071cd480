// Saving a file without damaging what it replaces: the new bytes go to a temporary file beside
// the target, which then takes the target's place. The system calls this makes are one small
// interface, so that a test can make any one of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "run/status.h"

namespace trafo {

// The system calls of replace_file, each with the system's meaning (-1 and errno on failure).
// The program uses them as they are; a test overrides some to fail.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int stat_path(const char* path, struct stat* st) const;   // follows links
    virtual int lstat_path(const char* path, struct stat* st) const;  // does not
    virtual ssize_t read_link(const char* path, char* buf, std::size_t size) const;
    virtual int access_path(const char* path, int mode) const;  // with the effective ids
    virtual int open(const char* path, int flags, mode_t mode) const;
    virtual int fchown(int fd, uid_t uid, gid_t gid) const;
    virtual int fchmod(int fd, mode_t mode) const;
    virtual ssize_t write(int fd, const void* buf, std::size_t size) const;
    virtual int fsync(int fd) const;
    virtual int close(int fd) const;
    virtual int rename(const char* from, const char* to) const;
    virtual int unlink(const char* path) const;
};

// The system's own calls.
const FileCalls& system_file_calls();

// What a file that is not a regular one is, in words ("папка", "канал" ...).
const char* kind_of_file(mode_t mode);

// The reason behind a system error code, in Russian as every text of the program; one without
// a text of its own is "системная ошибка N (the system's text)".
std::string system_reason(int err);

// Writes bytes as the file `path`. Symbolic links are followed to the name they finally lead
// to, which is written (created when absent, also behind a link that leads nowhere); a link that
// lies in a folder anyone may write and only owners may delete from (sticky, as /tmp) is followed
// only when it is the caller's own or the folder owner's, as the kernel's own rule for such
// links. What is there must be a regular file that may be written and that has no other names
// (hard links); anything else is refused, naming it. The new file keeps the old one's
// permissions (and, for root, its owner). Either the whole new file is in place afterwards, or
// the old one is as it was and no temporary file is left.
Status replace_file(const std::string& path, std::string_view bytes,
                    const FileCalls& calls = system_file_calls());

// Where the contents of a file go while replace_file writes it: its temporary file.
class FileSink {
public:
    FileSink(const FileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    // Adds bytes to the file: true, or false once a write has failed, after which nothing more
    // is written and error() is the failed write's errno.
    bool write(std::string_view bytes);
    int error() const { return error_; }

private:
    const FileCalls& calls_;
    int fd_;
    int error_ = 0;
};

// The same for contents made while they are written (a picture as its library draws it): every
// check is made before `contents` runs. When it fails, or a write into the sink has failed, the
// file is not replaced; a failed write is reported as such, else contents' own status.
using FileContents = std::function<Status(FileSink&)>;
Status replace_file(const std::string& path, const FileContents& contents,
                    const FileCalls& calls = system_file_calls());

// For a program that writes files with replace_file, called once at its start: a file that
// would grow beyond the process's size limit (ulimit -f) fails its write, which is reported,
// instead of ending the process; and every signal that ends the process, as exit() does,
// removes the temporary file of a write in progress first, then does what it would have done.
// Signals the process was started with ignored stay ignored.
void guard_file_writes_against_signals();

}  // namespace trafo
