// The entry of the pictures' plug-in: trafo-calc opens the shared object only to draw, finds this
// function in it by name and takes the drawing functions from the table it returns.
#pragma once

#include <filesystem>

#include "base/i18n.h"
#include "run/calculation.h"
#include "run/file_writer.h"
#include "run/status.h"
#include "tools/pictures/plot.h"

namespace trafo::pictures {

// Changes whenever the table or a type it passes changes, so that a plug-in of another build is
// refused rather than called.
constexpr int kPluginInterface = 4;

// How the pictures' files are written: by default with the plug-in's own replace_file; the
// program that opens the plug-in gives its own, so that its guard against ending signals
// (guard_file_writes_against_signals) removes a picture's temporary file too.
using PictureWriter = Status (*)(const std::string& path, const FileContents& contents);
void set_picture_writer(PictureWriter writer);

struct PluginFunctions {
    Status (*write_sweep_plot)(const std::filesystem::path& file, const SweepPlot& plot,
                               PlotSummary* summary);
    // The dimensioned drawing of the calculation's optimum, with its title block.
    Status (*write_drawing)(const std::filesystem::path& file, const CalcReport& report);
};

}  // namespace trafo::pictures

// The table, when `interface` is the plug-in's kPluginInterface; null otherwise. The pictures are
// written with `writer` from then on, and their words are `translator`'s: the plug-in's own copy
// of the base library would otherwise keep its built-in Russian catalogue, whatever the program
// speaks.
extern "C" const trafo::pictures::PluginFunctions* trafo_pictures_plugin(
    int interface, trafo::pictures::PictureWriter writer, base::Translator translator);
inline constexpr const char* kPicturesPluginEntry = "trafo_pictures_plugin";
