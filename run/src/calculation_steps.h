// The steps a calculation and a rating share: reading and checking the texts, the report's inputs
// and results, the windings.
#pragma once

#include "model/Unit1.h"
#include "run/calculation.h"
#include "run/fields.h"

namespace trafo::steps {

// Reads Par and MyBound and refuses, naming the field, a text that is not a number, a value the
// models cannot take and a lower bound above its upper one.
Status read_inputs(const TPar& par, const TMyBound& bound, InputNumbers& in, FieldRef& field);

// The options, inputs and bounds of the report.
void report_inputs(const TPar& par, const TMyBound& bound, const InputNumbers& in, CalcReport& r);

// The results, the positions against the bounds (of m.x1) and the temperature, from m at m.x.
void report_results(Unit1::State& m, CalcReport& r);

// The refusal of a calculation whose numbers overflow.
Status overflow_error();

// The windings of the design in r, made as the options say, and their builds in its geometry.
Status add_windings(CalcReport& r, const Voltages& voltages, const WindingOptions& options);

}  // namespace trafo::steps
