// The geometry of the design the module holds, for the calculation run.
#pragma once

#include "model/Unit1.h"
#include "run/geometry.h"

namespace trafo {

// The sizes of the design at m.x: the model chosen by m.F1 is evaluated there once more with a
// trace that records its intermediates, into outputs of its own, so m stays as it is.
DesignGeometry design_geometry(const Unit1::State& m);

}  // namespace trafo
