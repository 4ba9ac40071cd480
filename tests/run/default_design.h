// The dialogs' default texts, ready for a calculation: the set-up most calculation tests start
// from.
#pragma once

#include "run/defaults.h"
#include "run/records.h"

namespace run_tests {

struct Defaults {
    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
    Defaults() {
        trafo::fill_default_params(par);
        trafo::fill_default_bounds(bound);
    }
};

}  // namespace run_tests
