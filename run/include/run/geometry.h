// The sizes of a designed core and its windings, in millimetres, as the model itself computes
// them at the optimum: what a dimensioned drawing is made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trafo {

// A length in millimetres. Its name is the model's name of the quantity (am, c1, r2, c1b, ...) or,
// for a size the model has no name for, a short one made up here (hok, A, D).
struct NamedLength {
    std::string name;
    // In words, for a table of sizes: a message in English, translated where it is shown
    // (base::tr), so that a calculation looks up none of them.
    const char* meaning = "";
    double mm = 0;
};

// Shell-type core (two C-cores side by side): am, bm, cok, c1, c2 of the model (c1 and c2 are the
// parts of the window width the mean turn lengths are taken from); b1 = cok/k2 and b2 = cok - b1
// the builds of the two windings across the window, as their volumes (or, for windings of given
// voltages, their copper areas) share it; hok = Z·am the window height; A = 2·(cok + am) and
// H = hok + am the core's outer width and height.
// Toroidal core: am, bm, cok, r1, rr1, r2, rt, rr2, rr3, c1b, c2b, c1h, c2h of the model;
// D = 2·rr1 the ring's outer diameter, d = 2·rt the hole left by the windings, Dw = 2·rr3 the
// outer diameter over the windings.
struct DesignGeometry {
    std::uint8_t core = 0;  // 0 shell-type, 1 toroidal
    std::vector<NamedLength> lengths;

    std::optional<double> mm(std::string_view name) const;
    // Sets the length of that name, if there is one.
    void set_mm(std::string_view name, double mm);
};

}  // namespace trafo
