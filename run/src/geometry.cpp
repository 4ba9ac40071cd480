// The sizes of the design at the optimum, from the model's own intermediates.
#include <cmath>
#include <map>
#include <string>

#include "design_geometry.h"
#include "model/models.h"

namespace trafo {

std::optional<double> DesignGeometry::mm(std::string_view name) const {
    for (const NamedLength& l : lengths)
        if (l.name == name) return l.mm;
    return std::nullopt;
}

void DesignGeometry::set_mm(std::string_view name, double value) {
    for (NamedLength& l : lengths)
        if (l.name == name) l.mm = value;
}

namespace {

// Every intermediate the model stores, by name; a name stored twice keeps its last value.
struct Recorder {
    std::map<std::string, double, std::less<>> values;
    void operator()(const char* name, const Unit1::Real& v) { values[name] = v.value(); }
    double at(std::string_view name) const {
        const auto it = values.find(name);
        return it == values.end() ? NAN : it->second;
    }
};

constexpr double kMmPerMetre = 1000;

}  // namespace

DesignGeometry design_geometry(const Unit1::State& m) {
    using Unit1::Real;
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
    Recorder r;
    if (m.F1 == 0)
        Unit1::etb_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, r);
    else
        Unit1::ett_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, r);
    r.values["am"] = am.value();
    r.values["bm"] = bm.value();
    r.values["cok"] = cok.value();

    DesignGeometry d;
    d.core = m.F1;
    auto add = [&](const char* name, const char* meaning, double metres) {
        d.lengths.push_back({name, meaning, metres * kMmPerMetre});
    };
    if (m.F1 == 0) {
        const double hok = m.x[5].value() * r.at("am");
        add("am", "ширина центрального стержня", r.at("am"));
        add("bm", "толщина набора сердечника", r.at("bm"));
        add("cok", "ширина окна", r.at("cok"));
        add("hok", "высота окна Z·am", hok);
        // The windings' volumes give the first winding 1/k2 of the window's copper; c1 and c2 are
        // the parts of the window width the mean turn lengths are taken from.
        const double b1 = r.at("cok") / r.at("k2");
        add("b1", "толщина обмотки 1 в окне", b1);
        add("b2", "толщина обмотки 2 в окне", r.at("cok") - b1);
        add("c1", "часть окна для длины витка 1", r.at("c1"));
        add("c2", "часть окна для длины витка 2", r.at("c2"));
        add("A", "ширина сердечника 2·(cok + am)", 2 * (r.at("cok") + r.at("am")));
        add("H", "высота сердечника hok + am", hok + r.at("am"));
    } else {
        add("am", "радиальная ширина кольца", r.at("am"));
        add("bm", "высота кольца", r.at("bm"));
        add("cok", "внутренний диаметр кольца", r.at("cok"));
        add("D", "наружный диаметр кольца 2·rr1", 2 * r.at("rr1"));
        add("r1", "внутренний радиус кольца", r.at("r1"));
        add("rr1", "наружный радиус кольца", r.at("rr1"));
        add("r2", "радиус отверстия в обмотке 1", r.at("r2"));
        add("rt", "радиус отверстия в обмотке 2", r.at("rt"));
        add("rr2", "наружный радиус по обмотке 1", r.at("rr2"));
        add("rr3", "наружный радиус по обмотке 2", r.at("rr3"));
        add("c1b", "толщина обмотки 1 в отверстии", r.at("c1b"));
        add("c2b", "толщина обмотки 2 в отверстии", r.at("c2b"));
        add("c1h", "толщина обмотки 1 снаружи", r.at("c1h"));
        add("c2h", "толщина обмотки 2 снаружи", r.at("c2h"));
        add("d", "отверстие по обмоткам 2·rt", 2 * r.at("rt"));
        add("Dw", "диаметр по обмоткам 2·rr3", 2 * r.at("rr3"));
    }
    return d;
}

}  // namespace trafo
