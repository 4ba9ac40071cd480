// Finding the help file of an installed program: the installed tree keeps bin/ and
// share/trafo/ side by side, so the data folder is found relative to the executable and a
// relocated prefix keeps working.
#include "ui/help_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#ifndef TRAFO_DATA_FROM_BIN
#define TRAFO_DATA_FROM_BIN "../share/trafo"
#endif

namespace trafo::ui {

namespace {
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

std::string executable_folder() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    const std::string exe(buf, static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "" : exe.substr(0, slash == 0 ? 1 : slash);
}

std::string locate_help_file(const std::string& name, const std::string& exe_folder) {
    if (name.find('/') != std::string::npos || exists(name) || exe_folder.empty()) return name;
    std::string installed = exe_folder;
    if (installed.back() != '/') installed += '/';
    installed += TRAFO_DATA_FROM_BIN;
    installed += '/';
    installed += name;
    return exists(installed) ? installed : name;
}

}  // namespace trafo::ui
