// The entry of the pictures' plug-in: trafo-calc opens the shared object only to draw, finds this
// function in it by name and takes the drawing functions from the table it returns.
#pragma once

#include <filesystem>

#include "run/calculation.h"
#include "run/status.h"
#include "tools/pictures/plot.h"

namespace trafo::pictures {

// Changes whenever the table or a type it passes changes, so that a plug-in of another build is
// refused rather than called.
constexpr int kPluginInterface = 1;

struct PluginFunctions {
    Status (*write_sweep_plot)(const std::filesystem::path& file, const SweepPlot& plot,
                               PlotSummary* summary);
    // The dimensioned drawing of the calculation's optimum, with its title block.
    Status (*write_drawing)(const std::filesystem::path& file, const CalcReport& report);
};

}  // namespace trafo::pictures

// The table, when `interface` is the plug-in's kPluginInterface; null otherwise.
extern "C" const trafo::pictures::PluginFunctions* trafo_pictures_plugin(int interface);
inline constexpr const char* kPicturesPluginEntry = "trafo_pictures_plugin";
