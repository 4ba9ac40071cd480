// Where the program finds its help file: the current folder first, as it always did, then the
// data folder of the installation the executable belongs to.
#pragma once

#include <string>

namespace trafo::ui {

// The folder of the running executable (from /proc/self/exe), "" when it cannot be told.
std::string executable_folder();

// The help file to open for `name`. A name with a folder in it is taken as it is; otherwise
// `name` in the current folder when anything of that name is there (so that a broken local file
// is reported, not silently passed over), else the installed copy beside `exe_folder` (in its
// ../share/trafo/) when it exists, else `name` itself, whose opening then fails with its message.
std::string locate_help_file(const std::string& name, const std::string& exe_folder);

}  // namespace trafo::ui
