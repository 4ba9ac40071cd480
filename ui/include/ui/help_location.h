// Where the program finds its help file: the current folder first, as it always did, then the
// executable's own folder and the data folder of the installation it belongs to.
#pragma once

#include <string>
#include <vector>

namespace trafo::ui {

// The folder of the running executable (from /proc/self/exe), "" when it cannot be told.
std::string executable_folder();

// The places to look for the help file `name`, in order, each a full path so that a message
// about it names its folder. A name with a folder in it is the one place (taken against `cwd`
// when relative); otherwise `name` in `cwd` (absolute, ending in '/'), then, when the
// executable's folder is known, the file beside it where there is one (in `exe_folder`, as the
// build folder has it) and the installed one in its ../share/trafo/, each place once. The first
// that can serve is used, so a damaged or foreign file in the current folder does not hide the
// installed one.
std::vector<std::string> help_locations(const std::string& name, const std::string& cwd,
                                        const std::string& exe_folder);

}  // namespace trafo::ui
