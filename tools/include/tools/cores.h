// The cores of --rate and --rank (trafo-calc, the Python module): the catalogue in use and the
// core a CORE text names.
#pragma once

#include <cstdint>
#include <string>

#include "run/catalogue.h"
#include "run/status.h"

namespace trafo {

// The catalogue in use for the core type: the file's (read into `file`), or with an empty path
// the built-in one. A file that cannot be read, or with a bad row, is refused.
Status catalogue_in_use(const std::string& path, std::uint8_t type, Catalogue& file,
                        const Catalogue*& used);

// The core a CORE text names: its dimensions (NAME=VALUE pairs), or a name from the catalogue.
// Refused with a usage error naming --rate and the text: dimensions that are not complete or not
// positive, or a name the catalogue does not hold (with the nearest names).
Status find_rated_core(const std::string& text, const Catalogue& catalogue, std::uint8_t type,
                       Core& out);

}  // namespace trafo
