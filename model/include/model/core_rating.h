// The best design on a core whose dimensions are given. A given core fixes the limb width am and
// the relative sizes X and Z (and Y where its stack is given); the power relation of the model
// (the cross-section s = am² · Y it must have) then ties the current density to the induction,
// j = K / B, so that what is left is a search in B, and in Y where the stack is free.
//
// The criterion (Ves or Vf) depends only on the core and its stack and grows with the stack, so
// the lightest design is that of the smallest stack that admits a B within the B bounds whose j
// keeps within the j bounds and whose temperature rise keeps within pr[17]; at that stack B is the
// one of least total loss pc + pk among those. The same models, inputs and 6-byte reals as every
// calculation.
#pragma once

#include <vector>

#include "model/Unit1.h"

namespace Unit1 {

struct GivenCore {
    ext am = 0;  // limb width (toroidal core: the ring's radial width), m
    ext X = 0;   // cok / am
    ext Z = 0;   // window height / am (not read for a toroidal core)
    // The stacks Y = bm / am the core may have, ascending; empty: any within [xl[4], xp[4]].
    std::vector<ext> stacks;
};

struct CoreRating {
    enum class Outcome {
        rated,
        too_hot,  // at no admissible B does the rise keep within pr[17]
        j_above,  // even at the upper bound of B, j is above its upper bound: the core is too small
        j_below,  // even at the lower bound of B, j is below its lower bound
    };
    Outcome outcome = Outcome::too_hot;
    // rated: the design (B, j, X, Y, Z), the module's outputs hold the model's at it.
    a1 x;
    // The largest overall power pr[5] the core carries within the bounds and the allowed rise at
    // the stack of x, the other inputs as they are (V·A).
    ext max_power = 0;
    // too_hot: the least rise reachable and the B and Y it is reached at.
    ext least_rise = 0, least_rise_B = 0, least_rise_Y = 0;
    // j_above, j_below: the j at that bound of B, and the Y it is for.
    ext bound_j = 0, bound_Y = 0;
    long evaluations = 0;  // model evaluations made
};

// The current density (A/mm²) of the power relation for the core at induction B and stack Y,
// with the module's inputs and core type F1.
ext core_current_density(const GivenCore& core, ext B, ext Y);

// Rates the core for the inputs, gm, bounds of B, j and Y, and options the module holds. Writes
// the module's outputs (at the design when rated); touches nothing else of the module but pr[5],
// which it restores.
CoreRating rate_core(const GivenCore& core);

}  // namespace Unit1
