// A temporary folder for the file tests, removed with everything in it when the test ends.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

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

private:
    std::string root_;
};

}  // namespace tui::files_test
