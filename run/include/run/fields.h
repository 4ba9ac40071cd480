// Reading the number of one text field, with a message that names the field when its text is not
// a number the calculation can use.
#pragma once

#include <string>
#include <string_view>

#include "model/Real.h"
#include "run/status.h"

namespace trafo {

// name is the field as the user knows it (see par_field_name, bound_field_name).
Status read_field(const std::string& name, std::string_view text, Unit1::Real& out);

}  // namespace trafo
