// A more thorough search than the nine runs of a calculation: many more starts of the module's
// pattern search spread over the box, the best of them polished by a constrained derivative-free
// method (COBYLA, from NLopt) that holds the temperature rise as a constraint instead of a penalty.
// The same models, inputs, bounds and 6-byte reals as opth; the same points and the same result on
// every run, since every start and every step is fixed.
#pragma once

#include <functional>

#include "model/Unit1.h"

namespace Unit1 {

struct ThoroughSearch {
    bool found = false;  // a design whose temperature rise keeps within pr[17] was found
    a1 x;                // the best such design
    Real criterion;      // its plain criterion, Ves or Vf by F2
    long evaluations = 0;
    bool stopped = false;  // go_on said no: the search ended before its end, x means nothing
};

// The design of least plain criterion whose temperature rise keeps within pr[17], inside
// [state.xl, state.xp], for the inputs, gm and options the module holds. The seeds (the nine runs'
// optima, say) are candidates like any other, so the result is never worse than the best seed
// that keeps within the rise. Leaves the module's outputs as they were; counts its evaluations in
// state.fc_count like the objective does.
// With go_on, it is asked before every evaluation of the starts' searches and of the polish, as
// opth_checked asks, and a no ends the search at once (stopped).
// Without go_on, the starts' searches and the brief polishes may run on up to threads threads
// (the caller's among them, each helper with a state of its own), as many as the process has
// cores to spare; the result and the count are the same bits for any number.
ThoroughSearch thorough_search(const a1* seeds, int seed_count,
                               const std::function<bool()>& go_on = {}, int threads = 1);

}  // namespace Unit1
