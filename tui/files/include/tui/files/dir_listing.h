// The directory listing behind the file dialog's list: the files of one folder that match a
// wildcard, together with its subfolders, each with its size and modification time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/terminal/status.h"

namespace tui {

// Local time of the last modification.
struct FileTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const FileTime&) const = default;
};

struct DirEntry {
    std::string name;  // as on disk (raw bytes); a folder's name ends in '/', the parent is "../"
    std::string display;  // the name as shown (see DisplayName): safe for the terminal
    bool is_folder = false;
    std::uintmax_t size = 0;  // bytes; 0 for a folder
    FileTime time;
};

struct DirListing {
    std::string folder;  // the folder listed, ending in '/'
    std::vector<DirEntry> entries;
    Status status = Status::Ok();  // not ok when the folder could not be read
};

// Lists `folder` (absolute, ending in '/'):
// - the parent "../" first, except at the root;
// - then every subfolder (whatever the wildcard), sorted by name without regard to case;
// - then the regular files matching `wildcard` (see MatchWildcard), sorted the same way.
// Folders come before files so that moving around never needs scrolling past the files.
// A symbolic link counts as what it points to; links that point nowhere, and special files
// (devices, pipes, sockets), are left out since they cannot be opened as data. Names starting with
// '.' are hidden unless the wildcard itself starts with '.'.
// A folder that cannot be read gives no entries and a status naming it.
DirListing ReadDirectory(std::string_view folder, std::string_view wildcard);

}  // namespace tui
