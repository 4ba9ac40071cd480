// The plug-in's one exported function: the table of the picture functions.
#include "tools/pictures/drawing.h"
#include "tools/pictures/plot.h"
#include "tools/pictures/plugin.h"

namespace {

// Braces fill Drawing by position: dimensions, title, then windings, so a reordering of its
// members must be repeated here.
trafo::Status drawing_of(const std::filesystem::path& file, const trafo::CalcReport& report) {
    return trafo::pictures::write_drawing(
        file, {report.geometry, trafo::pictures::title_block(report), report.windings});
}

constexpr trafo::pictures::PluginFunctions kFunctions{trafo::pictures::write_sweep_plot,
                                                      drawing_of};

}  // namespace

// C linkage keeps the symbol unmangled, so it matches kPicturesPluginEntry; the two must be
// renamed together.
extern "C" __attribute__((visibility("default"))) const trafo::pictures::PluginFunctions*
trafo_pictures_plugin(int interface, trafo::pictures::PictureWriter writer,
                      base::Translator translator) {
    // Checked before any state is set, so a refused call leaves the writer and translator as they
    // were.
    if (interface != trafo::pictures::kPluginInterface) return nullptr;
    trafo::pictures::set_picture_writer(writer);
    base::set_translator(translator);
    return &kFunctions;
}
