// Character devices for the tests that need one (a target that is no regular file, a standard
// stream that reads nothing or whose writes fail), never the system's own where a fault of the
// code under test could replace it: the tests run as root, whom modes do not stop. As root, the
// device is a node of the test process's own, made with mknod in a temporary folder removed when
// the process ends, for the same device as the system's /dev/null, /dev/zero or /dev/full; for
// another user, who may not replace the system's, it is the system's.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace trafo_test {

enum class Device { null, zero, full };

namespace devices_detail {

// The temporary folder of the process's nodes, removed at its end (by the process that made
// it, not by a child forked from it).
class NodeFolder {
public:
    NodeFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "trafo-dev-XXXXXX").native();
        if (::mkdtemp(templ.data()) != nullptr) path_ = templ;
    }
    ~NodeFolder() {
        std::error_code ec;
        if (!path_.empty() && ::getpid() == owner_) std::filesystem::remove_all(path_, ec);
    }
    NodeFolder(const NodeFolder&) = delete;
    NodeFolder& operator=(const NodeFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    pid_t owner_ = ::getpid();
};

}  // namespace devices_detail

// The path of a character device like the system's named one: see above. "" when root may not
// make a node here (a container without the right to); the case that needs it is then skipped.
inline std::string device(Device which) {
    // The numbers every Linux system gives these devices.
    struct Known {
        const char* name;
        unsigned minor;
    };
    constexpr Known kKnown[] = {{"null", 3}, {"zero", 5}, {"full", 7}};
    const Known& d = kKnown[static_cast<int>(which)];
    if (::geteuid() != 0) return std::string("/dev/") + d.name;
    static devices_detail::NodeFolder folder;
    if (folder.path().empty()) return "";
    const std::string node = folder.path() + "/" + d.name;
    struct stat st;
    if (::lstat(node.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, d.minor))
        return node;
    std::error_code ec;
    std::filesystem::remove_all(node, ec);  // what a fault of the code under test left there
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, d.minor)) != 0 ||
        ::chmod(node.c_str(), 0666) != 0)
        return "";
    return node;
}

// Whether the node `device` gave is still the character device it was made as (a test's check
// that the code under test left it alone).
inline bool still_a_device(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == 1;
}

}  // namespace trafo_test
