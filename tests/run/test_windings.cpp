// The windings of the optimum: the first winding's copper at the unrounded turns is what each
// model allocates to it, the wire series and its parallel wires, the turns of the second winding,
// the fill against Ko, and the voltages' text.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "default_design.h"
#include "model/Unit1.h"
#include "model/models.h"
#include "run/calculation.h"
#include "run/records.h"
#include "run/windings.h"

namespace {

using trafo::CalcReport;

struct Recorder {
    std::map<std::string, double> values;
    void operator()(const char* name, const Unit1::Real& v) { values[name] = v.value(); }
};

CalcReport calculate(std::uint8_t core, const char* ratio, trafo::Voltages v) {
    Unit1::reset_state();
    Unit1::state.F1 = core;
    run_tests::Defaults d;
    d.par[4] = ratio;
    trafo::CalcControl control;
    control.voltages = v;
    CalcReport r;
    const trafo::Status st = trafo::Equals(d.par, d.bound, d.res, &r, control);
    EXPECT_TRUE(st.ok()) << st.message();
    return r;
}

TEST(Windings, FirstWindingCopperIsTheModelsAllocation) {
    for (std::uint8_t core : {0, 1})
        for (const char* ratio : {"0.3", "1", "3"}) {
            const CalcReport r = calculate(core, ratio, {230, 12});
            ASSERT_TRUE(r.windings);
            const trafo::Windings& w = *r.windings;
            // The model's intermediates at the optimum the module holds.
            Recorder rec;
            Unit1::State& m = Unit1::state;
            Unit1::Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
            if (core == 0)
                Unit1::etb_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf,
                                  rec);
            else
                Unit1::ett_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf,
                                  rec);
            const double ko = r.inputs[0].value;
            // Shell-type: ks·s is the window over k2, the first winding's share; toroidal: sb.
            const double allocated_m2 =
                core == 0 ? ko * rec.values.at("ks") * s.value() : rec.values.at("sb");
            EXPECT_NEAR(w.first_turns_exact * w.first.section_mm2, allocated_m2 * 1e6,
                        allocated_m2 * 1e6 * 1e-9)
                << int(core) << " R " << ratio;
            EXPECT_EQ(w.first.turns, static_cast<std::int64_t>(std::ceil(w.first_turns_exact)));
            EXPECT_EQ(w.second.turns, std::llround(w.first.turns * 12 / 230.0));
            // The second winding's section at 1.05·R times the first's density.
            EXPECT_NEAR(w.second.section_mm2 * 1.05 * r.inputs[3].value * r.results[1].value,
                        r.inputs[4].value / 12, 1e-9);
            // Both windings' sections at the unrounded turns fill Ko of the window.
            const double sections =
                w.first_turns_exact * (w.first.section_mm2 + w.second.section_mm2 * 12 / 230);
            EXPECT_NEAR(sections / w.window_mm2, ko, ko * 1e-6) << int(core) << " R " << ratio;
            EXPECT_NEAR(
                w.fill,
                (w.first.turns * w.first.wire.area_mm2 + w.second.turns * w.second.wire.area_mm2) /
                    w.window_mm2,
                1e-12);
            EXPECT_EQ(w.overfilled, w.fill > ko);
            EXPECT_EQ(w.fill_allowed, ko);
            EXPECT_NEAR(w.first.current_density * w.first.wire.area_mm2, w.first.current, 1e-9);
        }
}

TEST(Windings, SecondWindingHasAtLeastOneTurn) {
    const CalcReport r = calculate(0, "1", {10000, 0.001});
    ASSERT_TRUE(r.windings);
    EXPECT_EQ(r.windings->second.turns, 1);
    EXPECT_GT(r.windings->first.turns, 1);
}

TEST(Windings, WireIsTheSmallestOfTheSeriesThatCarriesTheSection) {
    struct {
        double section;
        double diameter;
        int parallel;
        const char* text;  // as the report and the drawing write it
    } cases[] = {
        {0.0001, 0.100, 1, "0.100"},
        {M_PI * 0.1 * 0.1 / 4, 0.100, 1, "0.100"},  // exactly the area of 0.100 mm
        {M_PI * 0.1 * 0.1 / 4 * 1.0001, 0.112, 1, "0.112"},
        {M_PI * 0.9 * 0.9 / 4 * 1.0001, 1.00, 1, "1.00"},
        {M_PI * 5 * 5 / 4, 5.00, 1, "5.00"},
        {M_PI * 5 * 5 / 4 * 1.01, 5.00, 2, "2×5.00"},
        {M_PI * 5 * 5 / 4 * 3, 5.00, 3, "3×5.00"},
        {M_PI * 5 * 5 / 4 * 3.5, 5.00, 4, "4×5.00"},
    };
    for (const auto& c : cases) {
        const trafo::Wire w = trafo::choose_wire(c.section);
        EXPECT_EQ(w.diameter_mm, c.diameter) << c.section;
        EXPECT_EQ(w.parallel, c.parallel) << c.section;
        EXPECT_EQ(trafo::wire_text(w), c.text) << c.section;
        EXPECT_NEAR(w.area_mm2, c.parallel * M_PI * c.diameter * c.diameter / 4, 1e-12);
        EXPECT_GE(w.area_mm2, c.section);
    }
}

TEST(Windings, VoltagesTextNeedsTwoNumbersAboveZero) {
    trafo::Voltages v;
    ASSERT_TRUE(trafo::parse_voltages("230,12.5", v).ok());
    EXPECT_EQ(v.first, 230);
    EXPECT_EQ(v.second, 12.5);
    for (const char* bad : {"", "230", "230,", ",12", "abc,12", "230,x", "0,12", "230,-5",
                            "230,12,5", "nan,1", "inf,1", "230;12", " 230,12"}) {
        const trafo::Status st = trafo::parse_voltages(bad, v);
        EXPECT_FALSE(st.ok()) << bad;
        EXPECT_NE(st.message().find("--voltages"), std::string::npos) << bad;
    }
}

// Voltages absurd for the core: too many turns (of either winding), or a current that would need
// more parallel wires than a count holds. Both are refused, never a negative or wrapped count.
TEST(Windings, AbsurdVoltagesAreRefused) {
    for (const trafo::Voltages v : {trafo::Voltages{1e-30, 1e30}, trafo::Voltages{1e-30, 1e-30},
                                    trafo::Voltages{230, 1e-20}, trafo::Voltages{230, 1e18}}) {
        Unit1::reset_state();
        run_tests::Defaults d;
        trafo::CalcControl control;
        control.voltages = v;
        CalcReport r;
        const trafo::Status st = trafo::Equals(d.par, d.bound, d.res, &r, control);
        EXPECT_FALSE(st.ok()) << v.first << "," << v.second;
        if (r.windings) {
            EXPECT_GT(r.windings->first.wire.parallel, 0);
            EXPECT_GT(r.windings->second.wire.parallel, 0);
        }
    }
}

}  // namespace
