// Default texts: each default is a decimal constant held as the nearest 6-byte real and shown by
// the display rule, so 0.001167 is offered as 0.00117.
#include "run/defaults.h"

#include "run/MyProc2.h"
#include "run/texts.h"

namespace trafo {

void fill_default_params(TPar& par) {
    if (!par[1].empty()) return;
    for (int i = 1; i <= 18; ++i)
        par[i] = MyProc2::PStr(Unit1::Real::nearest(kParams[i - 1].default_value));
}

void fill_default_bounds(TMyBound& bound) {
    if (!bound.Boundl(1).empty()) return;
    for (int k = 1; k <= 5; ++k) {
        bound.Boundl(k) = MyProc2::PStr(Unit1::Real::nearest(kBounds[k - 1].lower));
        bound.Boundr(k) = MyProc2::PStr(Unit1::Real::nearest(kBounds[k - 1].upper));
    }
}

}  // namespace trafo
