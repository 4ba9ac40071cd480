// The windings of a designed transformer for given voltages: turns that give the second voltage at
// full load, the copper sections the model assumes, an enamelled wire for each, the windings' whole
// layers against the window, and the copper fill that results. The relations and why they agree
// with the models are in docs/windings.md.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/geometry.h"
#include "run/status.h"

namespace trafo {

struct CalcReport;

// The rms voltages of the first and the second winding, in volts.
struct Voltages {
    double first = 0, second = 0;
};

// Reads "U1,U2": two numbers above 0. A fault is refused with a message naming the option.
Status parse_voltages(std::string_view text, Voltages& out);

// The wire sizes a winding's wire is chosen from: the metric R20 series 0.100 ... 5.00 mm, or the
// AWG sizes.
enum class WireSystem : std::uint8_t { iec, awg };
inline constexpr std::array<const char*, 2> kWireSystemNames = {"iec", "awg"};

// How the windings are made, each an option of trafo-calc (docs/windings.md gives the defaults).
struct WindingOptions {
    double tolerance_percent = 2;  // U2 at full load at most this much above the asked U2
    int grade = 2;                 // the enamel's grade 1, 2, 3 (for AWG: single, heavy, triple)
    WireSystem system = WireSystem::iec;
    double bobbin_mm = 1.0;              // the bobbin's wall and flanges (shell-type core only)
    double layer_insulation_mm = 0.05;   // between the layers of a winding
    double winding_insulation_mm = 0.2;  // between the two windings
};

// The options of WindingOptions by their trafo-calc names, in its order.
inline constexpr std::array<const char*, 6> kWindingOptionNames = {
    "--voltage-tolerance", "--wire-grade",        "--wire", "--bobbin",
    "--layer-insulation",  "--winding-insulation"};

// Reads the text of one option of WindingOptions, by its trafo-calc name (--voltage-tolerance,
// --wire-grade, --wire, --bobbin, --layer-insulation, --winding-insulation), into *out. A text
// that is not such a value is refused with a message naming the option.
Status parse_winding_option(std::string_view option, std::string_view text, WindingOptions& out);

// One size of round enamelled copper wire: its name in the table ("0.100 mm", "AWG 24"), the
// copper diameter and, by grade, the largest overall diameter the standard allows (0 where the
// table gives none).
struct WireSize {
    std::string name;
    double copper_mm = 0;
    std::array<double, 3> overall_mm{};
};

// The sizes of a system, smallest copper first, from the project's wire table (data/wire.csv).
std::span<const WireSize> wire_sizes(WireSystem system);

// The wire of a winding: the smallest size whose copper area holds the section, or the fewest
// parallel wires of the largest.
struct Wire {
    double diameter_mm = 0;  // of the copper
    int parallel = 1;
    double area_mm2 = 0;    // the copper of all the parallel wires together
    double overall_mm = 0;  // of one wire with its enamel, the grade's maximum
    std::string size;       // the size's name in the table
};
// Chooses among the sizes that have an overall diameter for the grade.
Wire choose_wire(double section_mm2, std::span<const WireSize> sizes, int grade);
// The same from the project's table.
Wire choose_wire(double section_mm2, WireSystem system = WireSystem::iec, int grade = 2);

// The wire as the results show it, in mm without the unit: "0.315", "2.50", "3×5.00" for three
// in parallel.
std::string wire_text(const Wire& wire);
// The wire with its unit or size, in the language of messages: "0.315 mm", "3×5.00 mm", "AWG 24",
// "2×AWG 6".
std::string wire_name(const Wire& wire);

struct Winding {
    double voltage = 0;          // V
    std::int64_t turns = 0;      // whole turns
    double current = 0;          // A, at full load
    double section_mm2 = 0;      // the copper section the model assumes, current / its density
    Wire wire;                   // the wire chosen for that section
    double current_density = 0;  // A/mm² in the chosen wire
    double mean_turn_mm = 0;     // the mean length of one turn
    double resistance_ohm = 0;   // at the working temperature
    // Whole layers: turns in the first layer (on the toroid the layers below hold the most), the
    // layers, and the build across them (layers of the overall diameter, insulation between).
    std::int64_t turns_per_layer = 0;
    std::int64_t layers = 0;
    double build_mm = 0;
};

// What keeps windings that do not fit out of their window: the window itself (the bobbin and the
// insulation take all its room), the wire (one layer of each is too thick for it, or one turn
// too wide for a layer), or the turns (their layers are too many).
enum class Misfit : std::uint8_t { none, window, wire, turns };
inline constexpr std::array<const char*, 4> kMisfitNames = {"none", "window", "wire", "turns"};

struct Windings {
    WindingOptions options;
    double first_turns_exact = 0;        // U1 / (4·Kf·F·B·Kc·S) before it is rounded up
    std::int64_t first_turns_least = 0;  // that rounded up: the first winding's turns at least
    Winding first, second;
    double induction_at_turns = 0;  // T: U1 / (4·Kf·F·N1·Kc·S), at most the optimum's B
    double voltage_no_load = 0;     // U1·N2/N1
    double voltage_full_load = 0;   // U2 at the rated current into a resistive load
    double regulation_percent = 0;  // (no load − full load) / full load · 100
    double winding_loss_w = 0;      // I1²·R1 + I2²·R2
    double model_loss_w = 0;        // the model's Pk
    double window_mm2 = 0;          // the shell-type core's window, or the toroid's hole
    double fill = 0;                // (N1·a1 + N2·a2) over the window
    double fill_allowed = 0;        // Ko
    bool overfilled = false;  // fill above Ko: the chosen wires do not fit as the model assumed
    // The layers against the window: the room across it (the shell-type core's window width, the
    // toroid's hole diameter), what the windings need of it (the shell-type: the bobbin's wall,
    // both builds and the insulation between; the toroid: the hole's diameter that takes both
    // windings and leaves a hole of the second wire's own diameter), and their difference.
    // Where not one wire goes between the shell-type bobbin's flanges, the room is that length and
    // the need the thicker wire instead.
    double room_mm = 0;
    double needed_mm = 0;
    double margin_mm = 0;
    bool along_height = false;
    bool fits = false;
    Misfit misfit = Misfit::none;
};

// The windings of the report's optimum for the voltages. Refuses more than 1e15 turns or 1e9
// parallel wires (a voltage absurdly high or low for the core), and voltages for which no whole
// turns give U2 at full load within the tolerance up to 1.5 times the least N1, naming the closest
// U2 that whole turns give.
Status design_windings(const CalcReport& report, const Voltages& voltages,
                       const WindingOptions& options, Windings& out);

// The sizes of the windings in the design's geometry, for a drawing, as the builds of their layers:
// on the shell-type core b1 and b2; on the toroid, where the windings go into the hole, the builds
// c1b = c1h and c2b = c2h with the radii they leave (r2, rt, rr2, rr3, d, Dw), the insulation
// between the windings taken as part of the second's room.
void show_builds(const Windings& windings, DesignGeometry& geometry);

}  // namespace trafo
