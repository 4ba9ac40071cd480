// Finding the help file: beside the executable (as in its build folder), or in an installed tree,
// which keeps bin/ and share/trafo/ side by side, so the data folder is found relative to the
// executable and a relocated prefix keeps working.
#include "ui/help_location.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "tui/files/file_names.h"

#ifndef TRAFO_DATA_FROM_BIN
#define TRAFO_DATA_FROM_BIN "../share/trafo"
#endif

namespace trafo::ui {

std::string executable_folder() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    const std::string exe(buf, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

std::vector<std::string> help_locations(const std::string& name, const std::string& cwd,
                                        const std::string& exe_folder) {
    std::vector<std::string> out{tui::NormalizePath(name, cwd)};
    if (name.find('/') != std::string::npos || exe_folder.empty() || exe_folder[0] != '/')
        return out;
    // Beside the executable where its build folder put a copy (an installation has none there,
    // and a message would name a place that never held one), then in the installation's data.
    const std::string beside = tui::NormalizePath(name, exe_folder);
    std::error_code ec;
    std::vector<std::string> more;
    if (std::filesystem::is_regular_file(beside, ec)) more.push_back(beside);
    more.push_back(tui::NormalizePath(std::string(TRAFO_DATA_FROM_BIN) + "/" + name, exe_folder));
    for (const std::string& place : more)
        if (std::find(out.begin(), out.end(), place) == out.end()) out.push_back(place);
    return out;
}

}  // namespace trafo::ui
