// The pictures as trafo-calc draws them: through the plug-in trafo-pictures.so, opened the first
// time a picture is asked for, so that a calculation without one loads no picture library. The
// plug-in lies in the folder the build gives, relative to the program's own (lib/trafo beside
// bin/ when installed; the same place in the build tree). Where the program's own folder cannot be
// read (/proc/self/exe, missing in a chroot or sandbox), it is the installation's folder, the
// absolute path the build was configured with: never a path the loader would take from the
// current folder.
#pragma once

#include <filesystem>

#include "run/calculation.h"
#include "run/status.h"
#include "tools/pictures/plot.h"

namespace trafo::sweep {

// As trafo::pictures::write_sweep_plot and write_drawing; refused, with the plug-in's path and the
// reason, when the plug-in cannot be opened or is of another build.
Status draw_sweep_plot(const std::filesystem::path& file, const pictures::SweepPlot& plot);
Status draw_optimum(const std::filesystem::path& file, const CalcReport& report);

// Where the plug-in is looked for (always an absolute path), and whether that is the
// installation's folder because the program's own is unknown.
std::filesystem::path pictures_plugin_path(bool* installation_folder = nullptr);

}  // namespace trafo::sweep
