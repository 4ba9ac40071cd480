// The dimensioned drawing of the optimum: the core and both windings to scale in a front view and
// a section, with their sizes in millimetres, a table of the sizes and a title block. The sizes
// are taken from the model itself, evaluated once more at the optimum; drawing them is separate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/status.h"

namespace trafo::pictures {

// A length of the drawing in millimetres. Its name is the model's name of the quantity (am, c1,
// r2, c1b, ...) or, for a size the model has no name for, a short one made up here (hok, A, D).
struct NamedLength {
    std::string name;
    std::string meaning;  // what the table of sizes says it is
    double mm = 0;
};

struct DrawingDimensions {
    std::uint8_t core = 0;  // 0 shell-type, 1 toroidal (as the module's F1)
    std::vector<NamedLength> lengths;

    std::optional<double> mm(std::string_view name) const;
};

// The sizes of the design the module holds in x (after a calculation, its optimum): the model
// chosen by F1 is evaluated there once more with a trace that records its intermediates, into
// outputs of its own, so the module's numbers stay as they are.
//
// Shell-type core (two C-cores side by side): am, bm, cok, c1, c2 of the model; hok = Z·am the
// window height; A = 2·(cok + am) and H = hok + am the core's outer width and height.
// Toroidal core: am, bm, cok, r1, rr1, r2, rt, rr2, rr3, c1b, c2b, c1h, c2h of the model;
// D = 2·rr1 the ring's outer diameter, d = 2·rt the hole left by the windings, Dw = 2·rr3 the outer
// diameter over the windings.
DrawingDimensions drawing_dimensions();

struct TitleRow {
    std::string label, value, unit;
};

struct TitleBlock {
    std::string title;
    std::vector<TitleRow> rows;
};

// Core type, core material, criterion, and B, j, the two masses, the temperature rise and the
// efficiency of the optimum the module holds after a calculation, as the results show them.
TitleBlock title_block();

struct Drawing {
    DrawingDimensions dimensions;
    TitleBlock title;
};

// Writes the drawing, A4 landscape, to FILE.svg, FILE.png or FILE.pdf by the extension, at the
// largest standard scale at which both views fit. Refuses an unknown extension, a folder that is
// missing or cannot be written, and sizes that are missing, not positive or not finite; nothing
// is left behind then.
Status write_drawing(const std::filesystem::path& file, const Drawing& drawing);

}  // namespace trafo::pictures
