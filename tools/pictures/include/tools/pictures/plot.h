// Plots of a sweep: one landscape page of panels showing how the optimum's criterion (mass or
// volume), its temperature rise against the allowed one, its efficiency, its core and winding
// losses, and the optimal B, j, X, Y and Z change with a swept parameter, one curve for each value
// of a second swept parameter. Every text the page shows comes from plot_texts.h.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/status.h"

namespace trafo::pictures {

// What one calculation of the sweep found at its optimum, in the units of the results.
struct SweepResult {
    double gk = 0, gc = 0;                   // winding and core masses, kg
    double vf = 0;                           // volume of core and windings, m^3
    double t = 0;                            // temperature rise, K
    double kpd = 0;                          // efficiency, percent
    double pc = 0, pk = 0;                   // core and winding losses, W
    std::array<double, 5> variables{};       // B, j, X, Y, Z at the optimum
    std::array<double, 5> lower{}, upper{};  // their search ranges
    std::array<bool, 5> on_bound{};          // each at a bound of its range
    bool rise_exceeded = false;              // t above the allowed rise
    // With the thorough search, how far its criterion is below the exact search's, percent; NaN
    // when the exact search found no design or did not run alone.
    double gain_percent = NAN;
};

// One row of the sweep: the value of the swept parameter and what the calculation gave there;
// no result when the calculation was refused, which leaves a gap in the curve.
struct SweepPoint {
    double value = 0;
    double allowed_t = 0;  // the allowed temperature rise of this row, K
    std::optional<SweepResult> result;
};

// The rows for one value of the second parameter, in the order of the swept values.
struct SweepCurve {
    std::string name;  // legend entry, e.g. "R = 1.2"; unused when there is one curve
    std::vector<SweepPoint> points;
};

// The swept parameter as the horizontal axis shows it: its description and unit (a label ending
// in "=" is shown without it).
struct SweepAxis {
    std::string label;  // e.g. "Рабочая частота F"
    std::string unit;   // e.g. "Гц", or ""
    bool log = false;   // a logarithmic axis; every value must then be positive
};

struct SweepPlot {
    std::string title;           // the page's heading
    std::string subtitle;        // the conditions every curve shares, under the heading
    std::uint8_t criterion = 0;  // 0 minimum mass (the panel shows Gk + Gc), 1 minimum volume (V)
    // Every point rated on one given core: its B and j are the core's working values, not an
    // optimum's, and its one curve is that core's design.
    bool rated = false;
    SweepAxis axis;
    std::string legend_title;  // what the curves' names stand for: the second parameter
    std::vector<SweepCurve> curves;
};

// What was drawn, for callers and tests that need more than the picture.
struct PlotSummary {
    int panels = 0;
    int curves = 0;    // curves with something drawn in the criterion panel
    int segments = 0;  // unbroken pieces of the curves in the criterion panel; a refused row
                       // splits a curve
    std::vector<std::array<std::uint8_t, 3>> colours;  // of the curves shown, in order (RGB)
    std::vector<std::array<int, 2>> looks;             // their line style and marker, in order
    std::vector<int> mark_shapes;     // the markers of a point on a bound, above the allowed rise,
                                      // and of a refused row
    std::vector<std::string> legend;  // the legend's entries, in order
    std::vector<std::string> legend_lines;  // the same, as drawn: wrapped
    double legend_text_height = 0;          // their letters' height, mm
    // Per panel, in order: its heading, whether its vertical axis is logarithmic, and the range
    // it shows (in the quantity's unit, not its logarithm).
    struct PanelSummary {
        std::string heading, unit;
        bool log = false;
        double lo = 0, hi = 0;
        double height_mm = 0;   // of the panel on the page
        int on_bound = 0;       // points marked as sitting on a bound of their range
        int exceeded = 0;       // points marked as above the allowed rise
        int refused = 0;        // marks on the horizontal axis of refused rows
        std::size_t drawn = 0;  // points of the curves drawn, after thinning
    };
    std::vector<PanelSummary> panel;
};

// At most this many curves are drawn, spread evenly over the second parameter's values; at most
// this many points of one curve are drawn in a panel (the panel is narrower than that in points
// of the page), thinned so that each curve keeps its lowest and highest values.
constexpr std::size_t kMaxCurves = 12;
constexpr std::size_t kMaxPointsPerCurve = 400;

// Writes the page to FILE.svg, FILE.png or FILE.pdf, by the extension, replacing the file only when
// the whole picture is written. An SVG keeps its texts as text; a PDF has the heading as its
// title. Refuses an unknown extension, a folder that is missing or cannot
// be written, a plot without rows, a swept value that is not finite, and a non-positive one on a
// logarithmic axis; nothing is left behind then. Not for several threads at once: the plotting
// library has one state for the process, so calls are serialised.
Status write_sweep_plot(const std::filesystem::path& file, const SweepPlot& plot,
                        PlotSummary* summary = nullptr);

}  // namespace trafo::pictures
