// Reading the numbers of the text fields, with a message that names the field when its text is
// not a number the calculation can use.
#pragma once

#include <string>
#include <string_view>

#include "base/i18n.h"
#include "model/Unit1.h"
#include "run/records.h"
#include "run/status.h"

namespace trafo {

// What is said of a number other than 0 that a real would hold as 0 (1E-39); a message,
// translated where it is used.
inline constexpr const char* kTooSmall =
    base::tr_mark("too near zero: the smallest in magnitude, other than 0, is about 2.9E-39");

// name is the field as the user knows it (see par_field_name, bound_field_name).
Status read_field(const std::string& name, std::string_view text, Unit1::Real& out);

// The numbers of the texts of Par and MyBound, as the input data file also holds them: the
// parameters, then the lower and upper bounds.
struct InputNumbers {
    Unit1::a2 pr;
    Unit1::a1 xl, xp;
};

// A further rule on a parameter's text that has read as a number.
using ParTextCheck = Status (*)(const std::string& name, std::string_view text);

// Reads Par1 .. Par18 (each also put to par_check, when given), then Boundl1, Boundr1, ..,
// Boundl5, Boundr5, and stops at the first field refused, which goes to *refused when given.
// out is changed only when all are read.
Status read_fields(const TPar& par, const TMyBound& bound, InputNumbers& out,
                   ParTextCheck par_check = nullptr, FieldRef* refused = nullptr);

}  // namespace trafo
