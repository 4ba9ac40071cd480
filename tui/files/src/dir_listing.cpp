// Reading a folder for the file dialog, on std::filesystem with stat() for sizes and times.
#include "tui/files/dir_listing.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "tui/files/file_names.h"
#include "tui/terminal/texts.h"

namespace tui {

namespace fs = std::filesystem;

namespace {

// Reads one folder into the order the file dialog shows: "../" first, then folders, then files,
// both groups sorted with NameLess. ReadDirectory normalises the folder, walks it once, sorts the
// entries that stat() can describe into two vectors, and joins these at the end. Errors of the
// iterator come back in the status, not as exceptions. LocalTime leaves a time at its defaults
// when it cannot be converted.
FileTime LocalTime(std::time_t t) {
    std::tm tm{};
    FileTime out;
    if (localtime_r(&t, &tm) == nullptr) return out;
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    return out;
}

bool ByName(const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); }

}  // namespace

DirListing ReadDirectory(std::string_view folder, std::string_view wildcard) {
    DirListing out;
    out.folder = AsFolder(folder);
    // Dot names stay out unless the pattern itself starts with a dot: "*" hides ".profile", ".p*"
    // lists it. The rule covers folders too.
    const bool show_hidden = !wildcard.empty() && wildcard.front() == '.';

    std::error_code ec;
    fs::directory_iterator it(out.folder, ec);
    if (ec) {
        out.status = Status::Error(FillIn(texts::kCannotReadFolder, {DisplayName(out.folder)}));
        return out;
    }
    std::vector<DirEntry> folders, files;
    // An iterator that fails in increment() becomes the end iterator, so the loop stops as if
    // finished; only the check of ec after it tells a broken read from a complete one.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().native();
        if (name.empty() || (name.front() == '.' && !show_hidden)) continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) continue;  // a dangling link
        DirEntry e;
        e.time = LocalTime(st.st_mtime);
        // stat() follows links, so a link to a folder is listed as a folder. The wildcard filters
        // regular files only; devices, sockets and pipes are dropped.
        if (S_ISDIR(st.st_mode)) {
            e.name = name + "/";
            e.is_folder = true;
            e.display = DisplayName(e.name);
            folders.push_back(std::move(e));
        } else if (S_ISREG(st.st_mode) && MatchWildcard(wildcard, name)) {
            e.name = name;
            e.size = static_cast<std::uintmax_t>(st.st_size);
            e.display = DisplayName(e.name);
            files.push_back(std::move(e));
        }
    }
    if (ec) {
        out.status = Status::Error(FillIn(texts::kCannotReadFolder, {DisplayName(out.folder)}));
        return out;
    }
    std::sort(folders.begin(), folders.end(), ByName);
    std::sort(files.begin(), files.end(), ByName);

    // The iterator skips "." and "..", so the way up is added by hand, except at the root.
    if (out.folder != "/") {
        DirEntry up;
        up.name = "../";
        up.display = up.name;
        up.is_folder = true;
        struct stat st {};
        const std::string parent = NormalizePath("..", out.folder);
        if (::stat(parent.c_str(), &st) == 0) up.time = LocalTime(st.st_mtime);
        out.entries.push_back(std::move(up));
    }
    out.entries.insert(out.entries.end(), std::make_move_iterator(folders.begin()),
                       std::make_move_iterator(folders.end()));
    out.entries.insert(out.entries.end(), std::make_move_iterator(files.begin()),
                       std::make_move_iterator(files.end()));
    return out;
}

}  // namespace tui
