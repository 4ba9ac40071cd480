// Picture names checked before the work.
#include "tools/picture_name.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace trafo::sweep {

Status check_picture_name(std::string_view option, const std::string& file) {
    const auto fault = [&](const std::string& what) {
        return Status::Error(std::string(option) + " " + file + ": " + what);
    };
    const std::filesystem::path path(file);
    std::string ext = path.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext != ".svg" && ext != ".png" && ext != ".pdf")
        return fault("the picture's kind is named by its extension: .svg, .png or .pdf");
    const std::filesystem::path folder = path.parent_path();
    struct stat st {};
    if (!folder.empty()) {
        if (::stat(folder.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return fault("no folder " + folder.string());
        } else if (!S_ISDIR(st.st_mode)) {
            return fault(folder.string() + " is not a folder");
        }
    }
    return Status::Ok();
}

}  // namespace trafo::sweep
