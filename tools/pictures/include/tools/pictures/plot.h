// Plots of a sweep: one page of panels showing how the optimum's criterion (mass or volume), its
// temperature rise against the allowed one, its efficiency and its core and winding losses change
// with a swept parameter, one curve for each value of a second swept parameter.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/status.h"

namespace trafo::pictures {

// What one calculation of the sweep found at its optimum, in the units of the results.
struct SweepResult {
    double gk = 0, gc = 0;  // winding and core masses, kg
    double vf = 0;          // volume of core and windings, m^3
    double t = 0;           // temperature rise, degrees
    double kpd = 0;         // efficiency, percent
    double pc = 0, pk = 0;  // core and winding losses, W
};

// One row of the sweep: the value of the swept parameter and what the calculation gave there;
// no result when the calculation was refused, which leaves a gap in the curve.
struct SweepPoint {
    double value = 0;
    double allowed_t = 0;  // the allowed temperature rise of this row, degrees
    std::optional<SweepResult> result;
};

// The rows for one value of the second parameter, in the order of the swept values.
struct SweepCurve {
    std::string name;  // legend entry, e.g. "R = 1.2"; unused when there is one curve
    std::vector<SweepPoint> points;
};

// The swept parameter as the horizontal axis shows it. A label ending in "=" (as the input
// dialog's labels do) is shown without it; the unit is shown after the label as given.
struct SweepAxis {
    std::string label;  // e.g. "Рабочая частота F="
    std::string unit;   // e.g. "[Гц]", or ""
    bool log = false;   // a logarithmic axis; every value must then be positive
};

struct SweepPlot {
    std::string title;           // the page's heading
    std::uint8_t criterion = 0;  // 0 minimum mass (the panel shows Gk + Gc), 1 minimum volume (V)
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
    std::vector<std::array<std::uint8_t, 3>> colours;  // of all the curves, in order (RGB)
};

// Writes the page to FILE.svg, FILE.png or FILE.pdf, by the extension, replacing the file only when
// the whole picture is written. Refuses an unknown extension, a folder that is missing or cannot
// be written, a plot without rows, a swept value that is not finite, and a non-positive one on a
// logarithmic axis; nothing is left behind then. Not for several threads at once: the plotting
// library has one state for the process, so calls are serialised.
Status write_sweep_plot(const std::filesystem::path& file, const SweepPlot& plot,
                        PlotSummary* summary = nullptr);

}  // namespace trafo::pictures
