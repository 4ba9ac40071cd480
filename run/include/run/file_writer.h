// Saving a file without damaging what it replaces: the new bytes go to a temporary file beside
// the target, which then takes the target's place. The system calls this makes are one small
// interface, so that a test can make any one of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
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
// to, which is written (created when absent, also behind a link that leads nowhere). What is
// there must be a regular file that may be written and that has no other names (hard links);
// anything else is refused, naming it. The new file keeps the old one's permissions (and, for
// root, its owner). Either the whole new file is in place afterwards, or the old one is as it
// was and no temporary file is left.
Status replace_file(const std::string& path, std::string_view bytes,
                    const FileCalls& calls = system_file_calls());

}  // namespace trafo
