// The windings of a designed transformer for given voltages: turns, currents, the copper sections
// the model assumes, a wire of the R20 series for each, and the copper fill of the window that
// results. The relations and why they agree with the models are in docs/windings.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "run/status.h"

namespace trafo {

struct CalcReport;

// The rms voltages of the first and the second winding, in volts.
struct Voltages {
    double first = 0, second = 0;
};

// Reads "U1,U2": two numbers above 0. A fault is refused with a message naming the option.
Status parse_voltages(std::string_view text, Voltages& out);

// The nominal copper diameters of the R20 series, in mm, that a winding's wire is chosen from.
inline constexpr std::array<double, 35> kWireDiameters = {
    0.100, 0.112, 0.125, 0.140, 0.160, 0.180, 0.200, 0.224, 0.250, 0.280, 0.315, 0.355,
    0.400, 0.450, 0.500, 0.560, 0.630, 0.710, 0.800, 0.900, 1.00,  1.12,  1.25,  1.40,
    1.60,  1.80,  2.00,  2.24,  2.50,  2.80,  3.15,  3.55,  4.00,  4.50,  5.00};

// The wire of a winding: the smallest diameter of the series whose area is at least the
// section, or the fewest parallel wires of the largest.
struct Wire {
    double diameter_mm = 0;
    int parallel = 1;
    double area_mm2 = 0;  // of all the parallel wires together
};
Wire choose_wire(double section_mm2);

// The wire as the results show it, in mm without the unit: "0.315", "2.50", "3×5.00" for three
// in parallel.
std::string wire_text(const Wire& wire);

struct Winding {
    double voltage = 0;          // V
    std::int64_t turns = 0;      // whole turns
    double current = 0;          // A
    double section_mm2 = 0;      // the copper section the model assumes, current / its density
    Wire wire;                   // the wire chosen for that section
    double current_density = 0;  // A/mm² in the chosen wire
};

struct Windings {
    double first_turns_exact = 0;  // U1 / (4·Kf·F·B·Kc·S) before it is rounded up
    Winding first, second;
    double window_mm2 = 0;    // the shell-type core's window, or the toroid's hole
    double fill = 0;          // (N1·a1 + N2·a2) over the window
    double fill_allowed = 0;  // Ko
    bool overfilled = false;  // fill above Ko: the chosen wires do not fit as the model assumed
};

// The windings of the report's optimum for the voltages. Refuses more than 1e15 turns or 1e9
// parallel wires (a voltage absurdly high or low for the core).
Status design_windings(const CalcReport& report, const Voltages& voltages, Windings& out);

}  // namespace trafo
