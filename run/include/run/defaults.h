// The default texts the input and bounds dialogs offer when their records are empty.
#pragma once

#include "run/records.h"

namespace trafo {

// When Par1 is empty, every Par field becomes the text of its default value; otherwise nothing
// is touched, even empty fields.
void fill_default_params(TPar& par);

// When Boundl1 is empty, all ten bounds become their default texts; otherwise nothing changes.
void fill_default_bounds(TMyBound& bound);

}  // namespace trafo
