// Picture names checked before the work.
#include "tools/picture_name.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tools/calc_texts.h"

namespace trafo::sweep {

// Accepts a picture's name by its extension and its folder, touching neither the file nor its
// contents; each refusal names the option, the file and the reason.
Status check_picture_name(std::string_view option, const std::string& file) {
    const auto fault = [&](const std::string& what) {
        return Status::Error(calc_text::say(calc_text::kPictureFault, {option, file, what}));
    };
    const std::filesystem::path path(file);
    std::string ext = path.extension().string();
    // Only ASCII letters are lowered, whatever the locale, so "core.PDF" passes.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext != ".svg" && ext != ".png" && ext != ".pdf")
        return fault(calc_text::say(calc_text::kPictureKind));
    const std::filesystem::path folder = path.parent_path();
    struct stat st {};
    // A bare file name has no parent path and needs no folder check.
    if (!folder.empty()) {
        if (::stat(folder.c_str(), &st) != 0) {
            // Other stat failures, such as EACCES, are not reported here.
            if (errno == ENOENT || errno == ENOTDIR)
                return fault(calc_text::say(calc_text::kNoFolder, {folder.string()}));
        } else if (!S_ISDIR(st.st_mode)) {
            return fault(calc_text::say(calc_text::kNotAFolder, {folder.string()}));
        }
    }
    return Status::Ok();
}

}  // namespace trafo::sweep
