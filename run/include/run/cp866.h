// The texts of the data files: what the writer stores, in code page 866, and why it refuses.
#pragma once

#include <string>
#include <string_view>

#include "run/status.h"

namespace trafo {

// Converts a UTF-8 text into code page 866 bytes. Fails, leaving bytes empty, on the first
// character that a data file cannot store (text::CanStore; the message names it) or on bytes
// that are not UTF-8.
Status to_cp866(std::string_view utf8, std::string& bytes);

}  // namespace trafo
