// What trafo-calc makes of one calculation report: the table, the lines of the results report and
// the JSON object, and the names its command line gives the options.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "run/calculation.h"

namespace trafo {

// Option names by flag value: core type F1, criterion F2, material F3.
inline constexpr std::array<const char*, 2> kCoreNames = {"shell", "toroidal"};
inline constexpr std::array<const char*, 2> kCriterionNames = {"mass", "volume"};
inline constexpr std::array<const char*, 3> kMaterialNames = {"ferrite", "permalloy", "steel"};

// Where an optimum stands in its range, as the machine-readable outputs name it: "lower",
// "upper", or nullptr inside.
const char* position_name(CalcReport::Position p);

// The results under the title and criterion, one aligned row each with its label and unit, and
// notes where an optimum sits on a bound of its range or the temperature rise limits the design.
std::string report_table(const CalcReport& report);

// The eighteen result texts, one a line, as the results report holds them.
std::string report_lines(const CalcReport& report);

// One calculation as a JSON object whose keys keep the report's order: options, inputs, bounds,
// results, at_bound, temperature, runs, chosen_run, evaluations.
nlohmann::ordered_json report_json(const CalcReport& report);

}  // namespace trafo
