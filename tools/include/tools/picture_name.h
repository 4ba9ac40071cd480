// What the command line can tell of a picture's file name before anything is calculated: its
// kind by the extension and the folder it goes into.
#pragma once

#include <string>
#include <string_view>

#include "run/status.h"

namespace trafo::sweep {

// Refuses a name without .svg, .png or .pdf (in either case) at its end, and one whose folder
// does not exist or is no folder, naming the option (--plot, --drawing). Whether the picture can
// be written is found out when it is written.
Status check_picture_name(std::string_view option, const std::string& file);

}  // namespace trafo::sweep
