// Code page 866, the encoding of the data files, and the UTF-8 the program holds its texts in.
#pragma once

#include <string>
#include <string_view>

#include "run/status.h"

namespace trafo {

// Converts a UTF-8 text into code page 866 bytes. Fails, leaving bytes empty, on the first
// character that the code page has no place for (the message names it) or on bytes that are
// not UTF-8.
Status to_cp866(std::string_view utf8, std::string& bytes);

// Every byte of code page 866 stands for a character, so this cannot fail.
std::string from_cp866(std::string_view bytes);

}  // namespace trafo
