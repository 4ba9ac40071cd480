// What trafo-calc makes of one calculation report: the table, the lines of the results report and
// the JSON object, and the names its command line gives the options.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run/calculation.h"

namespace trafo {

// Option names by flag value: core type F1, criterion F2, material F3.
inline constexpr std::array<const char*, 2> kCoreNames = {"shell", "toroidal"};
inline constexpr std::array<const char*, 2> kCriterionNames = {"mass", "volume"};
inline constexpr std::array<const char*, 3> kMaterialNames = {"ferrite", "permalloy", "steel"};

// Where an optimum stands in its range, as the machine-readable outputs name it: "lower",
// "upper", or nullptr inside.
const char* position_name(CalcReport::Position p);

// The version of the program ("0.1.0"), as --version and the JSON give it.
const char* program_version();

// The name of a search on the command line and in the outputs: "exact" or "thorough".
const char* search_name(Search s);

// The results under the title and criterion, one aligned row each with its label and unit, and
// notes where an optimum sits on a bound of its range or the temperature rise limits the design;
// after a thorough search its criterion beside the exact search's and the gain; with windings,
// each winding's turns, current, density, wire, section, layers and resistance, the induction at
// the turns, U2 at no and at full load, the loss in the windings beside Pk, the copper fill
// against Ko and whether the layers fit the window.
std::string report_table(const CalcReport& report);

// The lines the results report holds after its eighteen result texts, in the program's Russian
// whatever the locale: for a rated core its name and dimensions, its stack and the largest power
// it carries; none for any other calculation.
std::vector<std::string> report_notes(const CalcReport& report);

// The eighteen result texts and the notes, one a line, as the results report holds them.
std::string report_lines(const CalcReport& report);

// One calculation as a JSON object whose keys keep the report's order: the program's version,
// options, inputs (each with its key as --set names it), bounds,
// results, at_bound, temperature, runs (the nine of the exact search), chosen_run, evaluations,
// search (method, criterion, exact_criterion and gain_percent, null where the nine runs found
// nothing), and windings when the calculation has them.
nlohmann::ordered_json report_json(const CalcReport& report);

// A ranking of a catalogue: the continuous optimum's criterion, then the first `top` cores that
// do the job, lightest first, each with its dimensions and stack, B, j, t, kpd, Gc, Gk, the
// criterion and the penalty against the optimum, and the first `top` that cannot, each with its
// reason; within 80 columns.
std::string rank_table(const RankReport& rank, std::size_t top);

// A ranking as JSON: version, options, catalogue, optimum (the calculation's object, or null and
// optimum_refusal), and cores, each with name, feasible, dimensions, and either results (as a
// calculation's), core (as a rating's), penalty_percent, or reason.
nlohmann::ordered_json rank_json(const RankReport& rank);

// A ranking as CSV, one row per core in the ranking's order: rank (empty for one that cannot do
// the job), name, feasible, dimensions, stack_mm, B, j, t, kpd, Gc, Gk, the criterion (ves or V),
// penalty_percent, max_power, reason; numbers at full precision.
std::string rank_csv(const RankReport& rank);

// The windings as the JSON object "windings": first and second (voltage, turns, current,
// section_mm2, wire_mm, parallel, current_density, wire_size, overall_diameter_mm,
// mean_turn_mm, resistance_ohm, turns_per_layer, layers, build_mm), first_turns_exact,
// window_mm2, fill, fill_allowed, overfilled, first_turns_least, induction_at_turns,
// voltage_no_load, voltage_full_load, regulation_percent, winding_loss_w, model_loss_w, room_mm,
// needed_mm, margin_mm, room_along_height, fits, misfit and the options (docs/windings.md).
nlohmann::ordered_json windings_json(const Windings& windings);

}  // namespace trafo
