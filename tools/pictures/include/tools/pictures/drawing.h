// The dimensioned drawing of the optimum: the core and both windings to scale in a front view and
// a section, with their sizes in millimetres, a table of the sizes and a title block. The sizes
// are the calculation's own (the model evaluated once more at the optimum); drawing them is
// separate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/calculation.h"
#include "run/geometry.h"
#include "run/status.h"

namespace trafo::pictures {

// The drawing is made of the sizes the calculation found (run/geometry.h).
using NamedLength = trafo::NamedLength;
using DrawingDimensions = trafo::DesignGeometry;

struct TitleRow {
    std::string label, value, unit;
    // In the warning's colour; with no value, the label alone across the block.
    bool warning = false;
};

struct TitleBlock {
    std::string title;
    std::vector<TitleRow> rows;
};

// Core type, core material, criterion, the rating (the power and the frequency, and with voltages
// the windings' voltages, turns, copper fill of the window against Ko and the layers' margin, with
// a warning naming what decides it where they do not fit), and B, j, the two masses, the
// temperature rise and the efficiency of the calculation's optimum as the results show them. Labels
// are names, without the dialogs' "="; units are typeset as the plot's (A/mm², not [A/mm^2]).
TitleBlock title_block(const CalcReport& report);

struct Drawing {
    DrawingDimensions dimensions;
    TitleBlock title;
    // With windings of given voltages, the legend gives each winding's turns and wire.
    std::optional<trafo::Windings> windings = std::nullopt;
};

// The legend's entries: the core, and each winding (with its turns and wire, when known).
std::vector<std::string> legend(const Drawing& drawing);

// Writes the drawing, A4 landscape, to FILE.svg, FILE.png or FILE.pdf by the extension, at the
// largest standard scale at which both views fit. Refuses an unknown extension, a folder that is
// missing or cannot be written, and sizes that are missing, not positive or not finite; nothing
// is left behind then.
Status write_drawing(const std::filesystem::path& file, const Drawing& drawing);

}  // namespace trafo::pictures
