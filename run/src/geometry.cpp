// The sizes of the design at the optimum, from the model's own intermediates.
#include <cmath>
#include <string>
#include <string_view>

#include "base/i18n.h"
#include "design_geometry.h"
#include "model/models.h"

namespace trafo {

// Linear search in list order. A name the design lacks gives an empty optional, so asking a design
// with F1 == 0 for "D" is answered by nullopt, not by zero.
std::optional<double> DesignGeometry::mm(std::string_view name) const {
    for (const NamedLength& l : lengths)
        if (l.name == name) return l.mm;
    return std::nullopt;
}

// Overwrites each entry of that name and adds nothing when there is none. Lengths derived from the
// changed one keep their old values: setting "rr1" leaves "D" as it was.
void DesignGeometry::set_mm(std::string_view name, double value) {
    for (NamedLength& l : lengths)
        if (l.name == name) l.mm = value;
}

namespace {

// Every intermediate the model stores, by name; a name stored twice keeps its last value. The
// models store fewer than 30.
struct Recorder {
    // The name is only a view, so the text behind it must outlive the recorder; string literals
    // do.
    struct Value {
        std::string_view name;
        double value;
    };
    Value values[32];
    int count = 0;
    void operator()(std::string_view name, const Unit1::Real& v) { set(name, v.value()); }
    void set(std::string_view name, double v) {
        for (int i = 0; i < count; ++i)
            if (values[i].name == name) {
                values[i].value = v;
                return;
            }
        // The limit keeps writes inside the array. A new name met when it is full is not stored,
        // and at() then answers NAN for it.
        if (count < 32) values[count++] = {name, v};
    }
    double at(std::string_view name) const {
        for (int i = 0; i < count; ++i)
            if (values[i].name == name) return values[i].value;
        // NAN carries through the sums and products below, so a length built on an unrecorded name
        // shows as NaN, not as a plausible number.
        return NAN;
    }
};

constexpr double kMmPerMetre = 1000;

using base::tr_mark;

}  // namespace

// Evaluates the model once more at m.x, with the recorder collecting its intermediates, then turns
// those into named lengths. F1 picks both the model and the list of lengths.
DesignGeometry design_geometry(const Unit1::State& m) {
    using Unit1::Real;
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
    Recorder r;
    if (m.F1 == 0)
        Unit1::etb_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, r);
    else
        Unit1::ett_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, r);
    // These three come back through the reference arguments; recording them lets at() serve them
    // like the rest.
    r.set("am", am.value());
    r.set("bm", bm.value());
    r.set("cok", cok.value());

    DesignGeometry d;
    d.core = m.F1;
    d.lengths.reserve(16);
    // Takes metres and stores millimetres; the meaning is stored untranslated.
    auto add = [&](const char* name, const char* meaning, double metres) {
        d.lengths.push_back({name, meaning, metres * kMmPerMetre});
    };
    if (m.F1 == 0) {
        // x[5] is a height relative to am: with 2.5 and am = 0.02 m, hok is 0.05 m, listed as 50
        // mm.
        const double hok = m.x[5].value() * r.at("am");
        add("am", tr_mark("width of the centre limb"), r.at("am"));
        add("bm", tr_mark("thickness of the core's stack"), r.at("bm"));
        add("cok", tr_mark("width of the window"), r.at("cok"));
        add("hok", tr_mark("height of the window Z*am"), hok);
        // The windings' volumes give the first winding 1/k2 of the window's copper; c1 and c2 are
        // the parts of the window width the mean turn lengths are taken from.
        const double b1 = r.at("cok") / r.at("k2");
        add("b1", tr_mark("build of winding 1 in the window"), b1);
        // The remainder, so both builds always fill the window: cok = 30 mm and k2 = 1.5 give 20
        // and 10 mm.
        add("b2", tr_mark("build of winding 2 in the window"), r.at("cok") - b1);
        add("c1", tr_mark("part of the window for turn length 1"), r.at("c1"));
        add("c2", tr_mark("part of the window for turn length 2"), r.at("c2"));
        add("A", tr_mark("width of the core 2*(cok + am)"), 2 * (r.at("cok") + r.at("am")));
        add("H", tr_mark("height of the core hok + am"), hok + r.at("am"));
    } else {
        add("am", tr_mark("radial width of the ring"), r.at("am"));
        add("bm", tr_mark("height of the ring"), r.at("bm"));
        add("cok", tr_mark("inner diameter of the ring"), r.at("cok"));
        add("D", tr_mark("outer diameter of the ring 2*rr1"), 2 * r.at("rr1"));
        add("r1", tr_mark("inner radius of the ring"), r.at("r1"));
        add("rr1", tr_mark("outer radius of the ring"), r.at("rr1"));
        add("r2", tr_mark("radius of the hole in winding 1"), r.at("r2"));
        add("rt", tr_mark("radius of the hole in winding 2"), r.at("rt"));
        add("rr2", tr_mark("outer radius over winding 1"), r.at("rr2"));
        add("rr3", tr_mark("outer radius over winding 2"), r.at("rr3"));
        add("c1b", tr_mark("build of winding 1 in the hole"), r.at("c1b"));
        add("c2b", tr_mark("build of winding 2 in the hole"), r.at("c2b"));
        add("c1h", tr_mark("build of winding 1 outside"), r.at("c1h"));
        add("c2h", tr_mark("build of winding 2 outside"), r.at("c2h"));
        add("d", tr_mark("hole inside the windings 2*rt"), 2 * r.at("rt"));
        add("Dw", tr_mark("diameter over the windings 2*rr3"), 2 * r.at("rr3"));
    }
    return d;
}

}  // namespace trafo
