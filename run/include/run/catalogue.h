// Standard cores: a core given by its dimensions or by a name from a catalogue, the built-in
// catalogues (E-I laminations and toroidal cores, made from the project's data files at build
// time) and a user's catalogue file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/status.h"

namespace trafo {

// Millimetres throughout.
struct Core {
    std::string name;       // as in its catalogue; empty for a core given by its dimensions
    std::uint8_t type = 0;  // the core type it is for, as F1: 0 shell-type (E-I), 1 toroidal
    // Shell-type: the width of the limb that carries the windings (the model's am), the window's
    // width (cok) and height. Toroidal: the outer and inner diameters and the height.
    double a_mm = 0, cok_mm = 0, h_mm = 0;
    double od_mm = 0, id_mm = 0;
    // Shell-type: the stacks (the model's bm) the core comes in, ascending; empty: any stack
    // within the bounds of Y. A toroidal core's stack is its height.
    std::vector<double> stacks_mm;
    std::string source;  // where its figures come from
    std::string series;  // the built-in E-I laminations' series; empty elsewhere

    // The core as CORE is written: its name, or its dimensions ("a=32,cok=16,h=48").
    std::string label() const;
};

struct Catalogue {
    std::string name;       // the file, or the built-in table's name
    std::uint8_t type = 0;  // every core of it is of this type
    std::vector<Core> cores;
};

// The built-in catalogue for the core type: read once (by the reference tables' reader, from the
// copy of the data file built into the program) and kept for the program's run.
const Catalogue& builtin_catalogue(std::uint8_t type);

// A user's catalogue, CSV with a header row: shell-type name,a_mm,cok_mm,h_mm[,b_mm][,source];
// toroidal name,od_mm,id_mm,h_mm[,source] (other columns are ignored). A name may stand on
// several rows of a shell-type table that give the same lamination (a, cok and h) with different
// stacks b: those are its stacks. Refused, naming the file, line and column, with out left as it
// was: what the reader refuses, a size that is not a positive number, an inner diameter not below
// the outer, and any other repeat of a name.
Status parse_catalogue(std::string_view bytes, const std::string& name, std::uint8_t type,
                       Catalogue& out);
Status read_catalogue(const std::string& path, std::uint8_t type, Catalogue& out);

// The core of the name: matched exactly, else with case (of Latin and Cyrillic letters) and
// blanks ignored. Null when there is none, and then *nearest, when given, gets up to three of the
// nearest names.
const Core* find_core(const Catalogue& catalogue, std::string_view name,
                      std::vector<std::string>* nearest = nullptr);

// Whether a CORE text gives dimensions (NAME=VALUE pairs) rather than a name.
bool gives_dimensions(std::string_view text);

// A core from its dimensions in millimetres: shell-type "a=A,cok=C,h=H[,b=S]", toroidal
// "od=D,id=d,h=H" (blanks around names and values allowed, in any order). Refuses a name that
// does not belong, one given twice or missing, a value that is not a positive number, and an
// inner diameter not below the outer; the message says which.
Status parse_core_dimensions(std::string_view text, std::uint8_t type, Core& out);

}  // namespace trafo
