// The calculation run: the induction-range test and the whole calculation from the texts of Par
// and MyBound to the eighteen result texts of Res, over the numeric module's state.
#pragma once

#include <array>

#include "model/Unit1.h"
#include "run/records.h"
#include "run/status.h"

namespace trafo {

// Upper limit of the induction search range for each core material (F3).
extern const long double kInductionLimit[3];

// True when the upper induction bound typed in MyBound exceeds the limit of the material chosen
// by Unit1::F3, so that the calculation must not run. A bound that is not a number passes here;
// the calculation itself refuses it.
bool Test(const TMyBound& bound);

// What each of the nine optimiser runs found, for callers who show how far the starts agree.
struct RunInfo {
    Unit1::Real start_fraction;
    Unit1::a1 optimum;
    Unit1::Real criterion;    // Ves or Vf at the run's optimum, by Unit1::F2
    Unit1::Real temperature;  // t at the run's optimum
    long evaluations = 0;     // objective evaluations, the starting point included
};

struct CalcReport {
    std::array<RunInfo, 9> runs;
    int chosen_run = 0;  // 1..9
    long evaluations = 0;
};

// How far a calculation may go. The default sets no limit and costs nothing.
struct CalcControl {
    // Objective evaluations the nine runs may make together; 0: no limit. A calculation that
    // needs more is refused, so that a very wide search range cannot run on for minutes.
    long max_evaluations = 0;
};

// Converts Par and MyBound into the module's numbers, runs the optimiser from nine starting
// points on the diagonal of the search box, keeps the best run by the plain criterion and writes
// the results into Res. Refuses, naming the field, a text that is not a number or a value the
// models cannot take; refuses a calculation whose numbers overflow, one that finds no
// admissible design and one that goes past control.max_evaluations (the report then holds the
// evaluations made). On any refusal Res and the module's numbers keep what they held.
Status Equals(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report = nullptr,
              const CalcControl& control = {});

}  // namespace trafo
