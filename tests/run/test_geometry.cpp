// The geometry a calculation hands back for a drawing: the model's own values at the optimum in
// mm, for both core types.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "default_design.h"
#include "model/models.h"
#include "run/MyProc2.h"
#include "run/calculation.h"

namespace {

using run_tests::Defaults;
using Unit1::Real;

// The model evaluated here once more at the module's x, every stored intermediate and the
// outputs am, bm, cok recorded by name, in metres.
std::map<std::string, double> model_values() {
    struct Recorder {
        std::map<std::string, double>& v;
        void operator()(const char* name, const Real& x) { v[name] = x.value(); }
    };
    std::map<std::string, double> v;
    const Unit1::State& m = Unit1::state;
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
    if (m.F1 == 0)
        Unit1::etb_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf,
                          Recorder{v});
    else
        Unit1::ett_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf,
                          Recorder{v});
    v["am"] = am.value();
    v["bm"] = bm.value();
    v["cok"] = cok.value();
    return v;
}

struct CoreCase {
    std::uint8_t core;
    // Names taken as the model has them, then the sizes made of them, each with its value in
    // metres from the model's values and the design vector.
    std::vector<const char*> model_names;
    std::vector<std::pair<const char*, std::function<double(std::map<std::string, double>&)>>> made;
};

const CoreCase kCores[] = {
    {0,
     {"am", "bm", "cok", "c1", "c2"},
     {{"hok", [](auto& v) { return Unit1::state.x[5].value() * v["am"]; }},
      {"b1", [](auto& v) { return v["cok"] / v["k2"]; }},
      {"b2", [](auto& v) { return v["cok"] - v["cok"] / v["k2"]; }},
      {"A", [](auto& v) { return 2 * (v["cok"] + v["am"]); }},
      {"H", [](auto& v) { return Unit1::state.x[5].value() * v["am"] + v["am"]; }}}},
    {1,
     {"am", "bm", "cok", "r1", "rr1", "r2", "rt", "rr2", "rr3", "c1b", "c2b", "c1h", "c2h"},
     {{"D", [](auto& v) { return 2 * v["rr1"]; }},
      {"d", [](auto& v) { return 2 * v["rt"]; }},
      {"Dw", [](auto& v) { return 2 * v["rr3"]; }}}},
};

TEST(DesignGeometry, IsTheModelsValuesAtTheOptimumInMillimetres) {
    for (const CoreCase& c : kCores) {
        SCOPED_TRACE(int(c.core));
        Unit1::reset_state();
        Unit1::state.F1 = c.core;
        Defaults in;
        trafo::CalcReport report;
        ASSERT_TRUE(trafo::Equals(in.par, in.bound, in.res, &report).ok());
        const trafo::DesignGeometry& d = report.geometry;
        EXPECT_EQ(d.core, c.core);

        std::map<std::string, double> v = model_values();
        std::set<std::string> expected;
        for (const char* name : c.model_names) {
            expected.insert(name);
            ASSERT_TRUE(v.count(name)) << name;
            ASSERT_TRUE(d.mm(name)) << name;
            EXPECT_DOUBLE_EQ(*d.mm(name), v[name] * 1000) << name;
        }
        for (const auto& [name, metres] : c.made) {
            expected.insert(name);
            ASSERT_TRUE(d.mm(name)) << name;
            EXPECT_DOUBLE_EQ(*d.mm(name), metres(v) * 1000) << name;
        }
        std::set<std::string> listed;
        for (const trafo::NamedLength& l : d.lengths) {
            listed.insert(l.name);
            EXPECT_STRNE(l.meaning, "") << l.name;
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(d.lengths.size(), expected.size()) << "a size listed twice";

        // The same sizes as the results show them, Res9 .. Res11 in metres.
        for (auto [name, k] : {std::pair{"am", 9}, {"bm", 10}, {"cok", 11}})
            EXPECT_EQ(MyProc2::PStr(Real(*d.mm(name) / 1000)), in.res[k].str()) << name;
    }
    Unit1::reset_state();
}

// The shell-type windings' builds across the window: as their volumes share it (the first
// winding 1/k2 of it, against c1/cok = k2/(k2 + 1) of the mean-turn split); windings of given
// voltages are drawn as the builds of their layers, on both cores.
TEST(DesignGeometry, BuildsAreTheWindingsSharesOrTheirLayers) {
    struct {
        const char* ratio;
        double first_share;  // of the volumes
    } cases[] = {{"0.3", 0.24}, {"1", 0.512}, {"3", 0.76}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        Unit1::reset_state();
        Defaults in;
        in.par[4] = c.ratio;
        trafo::CalcReport report;
        ASSERT_TRUE(trafo::Equals(in.par, in.bound, in.res, &report).ok());
        const trafo::DesignGeometry& d = report.geometry;
        const double cok = *d.mm("cok"), b1 = *d.mm("b1");
        EXPECT_DOUBLE_EQ(b1 + *d.mm("b2"), cok);
        EXPECT_NEAR(b1 / cok, c.first_share, 0.005);
    }
    for (std::uint8_t core : {0, 1}) {
        SCOPED_TRACE(int(core));
        Unit1::reset_state();
        Unit1::state.F1 = core;
        Defaults in;
        trafo::CalcControl control;
        control.voltages = trafo::Voltages{230, 220};
        trafo::CalcReport report;
        ASSERT_TRUE(trafo::Equals(in.par, in.bound, in.res, &report, control).ok());
        const trafo::DesignGeometry& d = report.geometry;
        const trafo::Windings& w = *report.windings;
        ASSERT_TRUE(w.fits);
        const double b1 = w.first.build_mm, b2 = w.second.build_mm,
                     gap = w.options.winding_insulation_mm;
        if (core == 0) {
            EXPECT_EQ(*d.mm("b1"), b1);
            EXPECT_EQ(*d.mm("b2"), b2);
            continue;
        }
        for (const char* name : {"c1b", "c1h"}) EXPECT_EQ(*d.mm(name), b1) << name;
        for (const char* name : {"c2b", "c2h"}) EXPECT_EQ(*d.mm(name), b2) << name;
        const double r1 = *d.mm("r1"), rr1 = *d.mm("rr1");
        EXPECT_DOUBLE_EQ(*d.mm("r2"), r1 - b1);
        EXPECT_DOUBLE_EQ(*d.mm("d"), 2 * (r1 - b1 - gap - b2));
        EXPECT_DOUBLE_EQ(*d.mm("Dw"), 2 * (rr1 + b1 + gap + b2));
    }
    Unit1::reset_state();
}

}  // namespace
