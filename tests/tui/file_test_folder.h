// A temporary folder for the file tests, removed with everything in it when the test ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tui::files_test {

class TempFolder {
public:
    TempFolder() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "trafo-files-XXXXXX").native();
        if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // Resolved, so that paths compare equal to what the system reports as the cwd.
        root_ = std::filesystem::canonical(templ).native() + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Absolute, ending in '/'.
    const std::string& path() const { return root_; }
    std::string operator/(const std::string& rel) const { return root_ + rel; }

    void File(const std::string& rel, const std::string& content = "") const {
        std::ofstream(root_ + rel, std::ios::binary) << content;
    }
    void Folder(const std::string& rel) const { std::filesystem::create_directories(root_ + rel); }
    void Touch(const std::string& rel, std::time_t when) const {
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, (root_ + rel).c_str(), times, 0);
    }

    // A folder that exists but that this process may not write into, ending in '/': `rel`, made
    // read-only, or, for the superuser, whom modes do not stop, /proc/self/; "" when there is
    // none (the test then has nothing to try). Unlock makes `rel` writable again.
    std::string ReadOnlyFolder(const std::string& rel) const {
        Folder(rel);
        ::chmod((root_ + rel).c_str(), 0555);
        for (const std::string& f : {root_ + rel + "/", std::string("/proc/self/")})
            if (::faccessat(AT_FDCWD, f.c_str(), W_OK, AT_EACCESS) != 0) return f;
        return "";
    }
    void Unlock(const std::string& rel) const { ::chmod((root_ + rel).c_str(), 0755); }

private:
    std::string root_;
};

}  // namespace tui::files_test
