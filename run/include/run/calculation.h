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
// by Unit1::state.F3, so that the calculation must not run. A bound that is not a number passes here;
// the calculation itself refuses it.
bool Test(const TMyBound& bound);

// What each of the nine optimiser runs found, for callers who show how far the starts agree.
struct RunInfo {
    Unit1::Real start_fraction;
    Unit1::a1 optimum;
    Unit1::Real criterion;    // Ves or Vf at the run's optimum, by Unit1::state.F2
    Unit1::Real temperature;  // t at the run's optimum
    long evaluations = 0;     // objective evaluations, the starting point included
};

struct CalcReport {
    std::array<RunInfo, 9> runs;
    int chosen_run = 0;  // 1..9
    long evaluations = 0;
};

// The field a refusal is about, so that the user can be taken to it: a field of Par (1..18) or
// of MyBound (1..10 in record order: Boundl1, Boundr1, .. Boundr5), or none.
struct FieldRef {
    enum class Record { none, par, bound };
    Record record = Record::none;
    int index = 0;
    bool operator==(const FieldRef&) const = default;
};

// Converts Par and MyBound into the module's numbers, runs the optimiser from nine starting
// points on the diagonal of the search box, keeps the best run by the plain criterion and writes
// the results into Res. Refuses, naming the field, a text that is not a number or a value the
// models cannot take; refuses a calculation whose numbers overflow and one that finds no
// admissible design. On any refusal Res and the module's numbers keep what they held, and
// `refused`, when given, tells the field the refusal named (none for the last two).
Status Equals(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report = nullptr,
              FieldRef* refused = nullptr);

}  // namespace trafo
