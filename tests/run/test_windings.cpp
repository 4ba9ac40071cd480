// The windings of the optimum: the first winding's copper at the unrounded turns is what each
// model allocates to it; the turns that give U2 at full load within the tolerance, raising N1 where
// needed and refusing beyond; the resistances from the mean turn lengths; enamelled wire by grade;
// the layers against the window; the options' texts; and the example worked by hand in
// docs/windings.md.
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

// The model's intermediates at the optimum the module holds.
Recorder trace(std::uint8_t core) {
    Recorder rec;
    Unit1::State& m = Unit1::state;
    Unit1::Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
    if (core == 0)
        Unit1::etb_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, rec);
    else
        Unit1::ett_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf, rec);
    rec.values["s"] = s.value();
    return rec;
}

// A calculation of the defaults with some texts typed over them.
struct Problem {
    std::uint8_t core = 0;
    trafo::Voltages voltages{230, 12};
    std::map<int, const char*> par = {};  // Par index -> text
    trafo::WindingOptions options = {};
    std::map<int, const char*> bound = {};  // MyBound index -> text
    std::uint8_t material = 0;
};

trafo::Status calculate(const Problem& p, CalcReport& r) {
    Unit1::reset_state();
    Unit1::state.F1 = p.core;
    Unit1::state.F3 = p.material;
    run_tests::Defaults d;
    for (const auto& [k, text] : p.par) d.par[k] = text;
    for (const auto& [k, text] : p.bound) d.bound[k] = text;
    trafo::CalcControl control;
    control.voltages = p.voltages;
    control.winding_options = p.options;
    return trafo::Equals(d.par, d.bound, d.res, &r, control);
}

CalcReport calculated(const Problem& p) {
    CalcReport r;
    const trafo::Status st = calculate(p, r);
    EXPECT_TRUE(st.ok()) << st.message();
    return r;
}

TEST(Windings, FirstWindingCopperIsTheModelsAllocation) {
    for (std::uint8_t core : {0, 1})
        for (const char* ratio : {"0.3", "1", "3"}) {
            SCOPED_TRACE(testing::Message() << int(core) << " R " << ratio);
            const CalcReport r = calculated({core, {230, 12}, {{4, ratio}}});
            ASSERT_TRUE(r.windings);
            const trafo::Windings& w = *r.windings;
            const Recorder rec = trace(core);
            const double ko = r.inputs[0].value;
            // Shell-type: ks·s is the window over k2, the first winding's share; toroidal: sb.
            const double allocated_m2 =
                core == 0 ? ko * rec.values.at("ks") * rec.values.at("s") : rec.values.at("sb");
            EXPECT_NEAR(w.first_turns_exact * w.first.section_mm2, allocated_m2 * 1e6,
                        allocated_m2 * 1e6 * 1e-9);
            EXPECT_EQ(w.first_turns_least, std::ceil(w.first_turns_exact));
            // The second winding's section at 1.05·R times the first's density.
            EXPECT_NEAR(w.second.section_mm2 * 1.05 * r.inputs[3].value * r.results[1].value,
                        r.inputs[4].value / 12, 1e-9);
            // Both windings' sections at the unrounded turns fill Ko of the window.
            const double sections =
                w.first_turns_exact * (w.first.section_mm2 + w.second.section_mm2 * 12 / 230);
            EXPECT_NEAR(sections / w.window_mm2, ko, ko * 1e-6);
            EXPECT_NEAR(
                w.fill,
                (w.first.turns * w.first.wire.area_mm2 + w.second.turns * w.second.wire.area_mm2) /
                    w.window_mm2,
                1e-12);
            EXPECT_EQ(w.overfilled, w.fill > ko);
            EXPECT_NEAR(w.first.current_density * w.first.wire.area_mm2, w.first.current, 1e-9);
        }
}

// U2 at full load from the turns and resistances, the second winding's resistance taken at
// n2 turns of its mean turn length at N2 (never longer than at n2 < N2).
double full_load_at(const trafo::Windings& w, double n2) {
    const double n = n2 / static_cast<double>(w.first.turns);
    const double r2 = w.second.resistance_ohm * n2 / static_cast<double>(w.second.turns);
    return w.first.voltage * n - w.second.current * (r2 + w.first.resistance_ohm * n * n);
}

// Both cores over the cases that matter: the 230 V / 12 V case whose turns ratio alone gives
// N2 = 1, a ratio near one, a large step-up, parallel wires, windings that do not fit, N1 raised.
TEST(Windings, TurnsGiveTheVoltageAtFullLoadWithinTheTolerance) {
    struct Case {
        Problem problem;
        bool raised, parallel;
        trafo::Misfit misfit;
    } cases[] = {
        {{0, {230, 12}}, true, true, trafo::Misfit::turns},
        {{1, {230, 12}}, true, false, trafo::Misfit::none},
        {{0, {230, 220}}, false, false, trafo::Misfit::none},
        {{1, {230, 220}}, false, false, trafo::Misfit::none},
        {{0, {12, 2000}}, false, true, trafo::Misfit::turns},
        {{1, {12, 2000}}, false, false, trafo::Misfit::none},
        {{1, {1000, 10}}, true, false, trafo::Misfit::none},
        {{0, {230, 12}, {{5, "250"}, {18, "50"}}}, false, false, trafo::Misfit::none},
        {{0, {230, 12}, {}, {.tolerance_percent = 40}}, true, true, trafo::Misfit::turns},
        // 486 parallel wires, more than a layer holds: each turn spans layers.
        {{0, {100000, 1000}, {{5, "1000000"}, {17, "0.1"}}}, true, true, trafo::Misfit::none},
        // A bobbin whose flanges take the whole window height.
        {{0, {230, 220}, {}, {.bobbin_mm = 8.5}}, true, false, trafo::Misfit::window},
        // A wire thicker than the window height between thin flanges leave.
        {{0, {230, 12}, {}, {.bobbin_mm = 6}}, true, true, trafo::Misfit::wire},
    };
    for (const Case& c : cases) {
        const Problem& p = c.problem;
        SCOPED_TRACE(testing::Message()
                     << int(p.core) << " " << p.voltages.first << "/" << p.voltages.second);
        const CalcReport r = calculated(p);
        ASSERT_TRUE(r.windings);
        const trafo::Windings& w = *r.windings;
        const double u1 = p.voltages.first, u2 = p.voltages.second;
        const double n1 = static_cast<double>(w.first.turns),
                     n2 = static_cast<double>(w.second.turns);
        EXPECT_EQ(w.first.turns > w.first_turns_least, c.raised);
        EXPECT_LE(n1, std::floor(1.5 * static_cast<double>(w.first_turns_least)));
        EXPECT_EQ(w.first.wire.parallel > 1 || w.second.wire.parallel > 1, c.parallel);
        EXPECT_EQ(w.misfit, c.misfit);

        // U2 at no and at full load, within the tolerance, by the smallest N2 that gives it.
        EXPECT_DOUBLE_EQ(w.voltage_no_load, u1 * n2 / n1);
        EXPECT_NEAR(w.voltage_full_load, full_load_at(w, n2), 1e-9 * u2);
        EXPECT_GE(w.voltage_full_load, u2);
        EXPECT_LE(w.voltage_full_load, u2 * (1 + p.options.tolerance_percent / 100));
        if (n2 > 1) {
            EXPECT_LT(full_load_at(w, n2 - 1), u2);
        }
        EXPECT_NEAR(w.regulation_percent,
                    (w.voltage_no_load - w.voltage_full_load) / w.voltage_full_load * 100, 1e-9);
        // The induction at these turns, below the optimum's where N1 was raised.
        const double b = r.results[0].value;
        EXPECT_NEAR(w.induction_at_turns, b * w.first_turns_exact / n1, 1e-12 * b);
        EXPECT_NEAR(w.winding_loss_w,
                    w.first.current * w.first.current * w.first.resistance_ohm +
                        w.second.current * w.second.current * w.second.resistance_ohm,
                    1e-9 * w.winding_loss_w);
        EXPECT_EQ(w.model_loss_w, r.results[14].value);

        // R = ρ·N·l/a with 0.021 Ω·mm²/m; the mean turns: on the toroid the model's lk1 and lk2,
        // on the shell-type core round the limb, the second winding outside the first.
        for (const trafo::Winding* d : {&w.first, &w.second})
            EXPECT_NEAR(
                d->resistance_ohm,
                0.021 * static_cast<double>(d->turns) * d->mean_turn_mm / 1000 / d->wire.area_mm2,
                1e-12 * d->resistance_ohm);
        const Recorder rec = trace(p.core);
        const double am = *r.geometry.mm("am"), bm = *r.geometry.mm("bm");
        if (p.core == 1) {
            EXPECT_NEAR(w.first.mean_turn_mm, rec.values.at("lk1") * 1000, 1e-9);
            EXPECT_NEAR(w.second.mean_turn_mm, rec.values.at("lk2") * 1000, 1e-9);
        } else {
            const double round = 2 * (am + bm), wall = p.options.bobbin_mm;
            EXPECT_NEAR(w.first.mean_turn_mm, round + M_PI * (2 * wall + w.first.build_mm), 1e-9);
            EXPECT_NEAR(w.second.mean_turn_mm,
                        w.first.mean_turn_mm +
                            M_PI * (w.first.build_mm + 2 * p.options.winding_insulation_mm +
                                    w.second.build_mm),
                        1e-9);
        }

        // Whole layers of the overall diameter, an insulation between each two, the parallel
        // wires of a turn side by side.
        const trafo::WindingOptions& o = p.options;
        const double length = p.core == 0 ? *r.geometry.mm("hok") - 2 * o.bobbin_mm : 0;
        for (const trafo::Winding* d : {&w.first, &w.second}) {
            const double od = d->wire.overall_mm, layers = static_cast<double>(d->layers),
                         wires = static_cast<double>(d->turns) * d->wire.parallel;
            EXPECT_GT(od, d->wire.diameter_mm);
            if (w.fits || p.core == 0) {
                EXPECT_DOUBLE_EQ(d->build_mm, layers * od + (layers - 1) * o.layer_insulation_mm);
            }
            if (p.core == 0 && od <= length) {
                // Along the window height less the two flanges.
                const double per_layer = std::floor(length / od);
                EXPECT_GE(layers * per_layer, wires);
                EXPECT_LT((layers - 1) * per_layer, wires);
                EXPECT_EQ(d->turns_per_layer, std::floor(per_layer / d->wire.parallel));
            }
        }
        if (p.core == 0 && !w.along_height) {
            EXPECT_DOUBLE_EQ(w.room_mm, *r.geometry.mm("cok"));
            EXPECT_DOUBLE_EQ(w.needed_mm, o.bobbin_mm + w.first.build_mm + o.winding_insulation_mm +
                                              w.second.build_mm);
        } else if (p.core == 0) {
            EXPECT_EQ(w.room_mm, length);
            EXPECT_EQ(w.needed_mm, std::max(w.first.wire.overall_mm, w.second.wire.overall_mm));
        } else {
            // The first layer lies on the hole's circumference.
            const double r1 = *r.geometry.mm("r1"), od = w.first.wire.overall_mm;
            EXPECT_EQ(
                w.first.turns_per_layer,
                std::floor(std::floor(2 * M_PI * (r1 - od / 2) / od) / w.first.wire.parallel));
            // The hole left inside both builds takes at least the second wire.
            if (w.fits) {
                EXPECT_GE(
                    2 * r1 - 2 * (w.first.build_mm + o.winding_insulation_mm + w.second.build_mm),
                    w.second.wire.overall_mm);
            }
        }
        EXPECT_DOUBLE_EQ(w.margin_mm, w.room_mm - w.needed_mm);
        EXPECT_EQ(w.fits, w.margin_mm >= 0);
        EXPECT_EQ(w.misfit == trafo::Misfit::none, w.fits);
    }
    Unit1::reset_state();
}

// Where no whole turns give U2 within the tolerance up to 1.5 times the least N1, the refusal
// names the closest U2 whole turns give, and nothing of the calculation is kept.
TEST(Windings, UnreachableVoltageIsRefusedNamingTheClosest) {
    const Problem cases[] = {
        {0, {1000, 10}},                           // one turn too few, two too many
        {1, {230, 12}, {{5, "250"}, {18, "50"}}},  // the windings' drop exceeds what turns add
        {0, {230, 12}, {}, {.tolerance_percent = 0.001}},
    };
    for (const Problem& p : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(p.core) << " " << p.voltages.first << "/" << p.voltages.second);
        CalcReport r;
        const trafo::Status st = calculate(p, r);
        ASSERT_FALSE(st.ok());
        EXPECT_NE(st.message().find("U2 = "), std::string::npos) << st.message();
        EXPECT_NE(st.message().find("; ближайшее "), std::string::npos) << st.message();
        EXPECT_FALSE(r.windings);
    }
    // 1000 V / 10 V: one turn of the second winding gives 8.83 V at N1 = 113, two too much.
    CalcReport r;
    const trafo::Status st = calculate(cases[0], r);
    EXPECT_NE(st.message().find("при N1 от 113 до 169; ближайшее 8.830 В (N1 = 113, N2 = 1)"),
              std::string::npos)
        << st.message();
    Unit1::reset_state();
}

TEST(Windings, WireIsTheSmallestSizeThatCarriesTheSectionWithItsGradesDiameter) {
    struct {
        double section;
        trafo::WireSystem system;
        int grade;
        const char* size;
        double diameter, overall;
        int parallel;
        const char* text;  // as the report and the drawing write it
    } cases[] = {
        {0.0001, trafo::WireSystem::iec, 2, "0.100 mm", 0.100, 0.125, 1, "0.100"},
        {M_PI * 0.1 * 0.1 / 4, trafo::WireSystem::iec, 1, "0.100 mm", 0.100, 0.117, 1, "0.100"},
        {M_PI * 0.1 * 0.1 / 4 * 1.0001, trafo::WireSystem::iec, 3, "0.112 mm", 0.112, 0.147, 1,
         "0.112"},
        {0.7, trafo::WireSystem::iec, 1, "1.000 mm", 1.00, 1.062, 1, "1.00"},
        {0.7, trafo::WireSystem::iec, 2, "1.000 mm", 1.00, 1.094, 1, "1.00"},
        {0.7, trafo::WireSystem::iec, 3, "1.000 mm", 1.00, 1.124, 1, "1.00"},
        {M_PI * 5 * 5 / 4, trafo::WireSystem::iec, 2, "5.000 mm", 5.00, 5.141, 1, "5.00"},
        {M_PI * 5 * 5 / 4 * 1.01, trafo::WireSystem::iec, 2, "5.000 mm", 5.00, 5.141, 2, "2×5.00"},
        {M_PI * 5 * 5 / 4 * 3.5, trafo::WireSystem::iec, 2, "5.000 mm", 5.00, 5.141, 4, "4×5.00"},
        {0.2, trafo::WireSystem::awg, 2, "AWG 24", 0.5106, 0.577, 1, "0.511"},
        {0.2, trafo::WireSystem::awg, 1, "AWG 24", 0.5106, 0.551, 1, "0.511"},
        // AWG 4 and 5 have no overall diameter in the table: AWG 6 is the largest.
        {20, trafo::WireSystem::awg, 2, "AWG 6", 4.1154, 4.206, 2, "2×4.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " grade " << c.grade << " " << c.size);
        const trafo::Wire w = trafo::choose_wire(c.section, c.system, c.grade);
        EXPECT_EQ(w.size, c.size);
        EXPECT_EQ(w.diameter_mm, c.diameter);
        EXPECT_EQ(w.overall_mm, c.overall);
        EXPECT_EQ(w.parallel, c.parallel);
        EXPECT_EQ(trafo::wire_text(w), c.text);
        EXPECT_NEAR(w.area_mm2, c.parallel * M_PI * c.diameter * c.diameter / 4, 1e-12);
        EXPECT_GE(w.area_mm2, c.section);
    }
    // Every size of the table is used in order of its copper.
    for (trafo::WireSystem s : {trafo::WireSystem::iec, trafo::WireSystem::awg}) {
        const auto sizes = trafo::wire_sizes(s);
        EXPECT_EQ(sizes.size(), s == trafo::WireSystem::iec ? 35u : 37u);
        for (std::size_t i = 1; i < sizes.size(); ++i)
            EXPECT_LT(sizes[i - 1].copper_mm, sizes[i].copper_mm) << sizes[i].name;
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

TEST(Windings, OptionTextsAreCheckedNamingTheOption) {
    trafo::WindingOptions o;
    for (const auto& [option, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"--voltage-tolerance", "0.5"},
             {"--wire-grade", "3"},
             {"--wire", "awg"},
             {"--bobbin", "0"},
             {"--layer-insulation", "0.1"},
             {"--winding-insulation", "1e-1"}})
        EXPECT_TRUE(trafo::parse_winding_option(option, text, o).ok()) << option << " " << text;
    EXPECT_EQ(o.tolerance_percent, 0.5);
    EXPECT_EQ(o.grade, 3);
    EXPECT_EQ(o.system, trafo::WireSystem::awg);
    EXPECT_EQ(o.bobbin_mm, 0);
    EXPECT_EQ(o.layer_insulation_mm, 0.1);
    EXPECT_EQ(o.winding_insulation_mm, 0.1);

    for (const auto& [option, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"--voltage-tolerance", "0"},
             {"--voltage-tolerance", "50"},
             {"--voltage-tolerance", "-1"},
             {"--voltage-tolerance", "2%"},
             {"--voltage-tolerance", "nan"},
             {"--wire-grade", "0"},
             {"--wire-grade", "4"},
             {"--wire-grade", "2.0"},
             {"--wire", "metric"},
             {"--wire", ""},
             {"--bobbin", "-0.5"},
             {"--layer-insulation", "thin"},
             {"--winding-insulation", "-1e-3"},
             {"--winding-insulation", "inf"}}) {
        trafo::WindingOptions before;
        const trafo::Status st = trafo::parse_winding_option(option, text, before);
        EXPECT_FALSE(st.ok()) << option << " " << text;
        EXPECT_EQ(st.message().rfind(option, 0), 0u) << st.message();
        EXPECT_EQ(before.tolerance_percent, 2);
    }
}

// Voltages absurd for the core: too many turns (of either winding), or a current that would need
// more parallel wires than a count holds, or one turn of the second winding far above U2. All
// are refused, never a negative or wrapped count.
TEST(Windings, AbsurdVoltagesAreRefused) {
    for (const trafo::Voltages v :
         {trafo::Voltages{1e-30, 1e30}, trafo::Voltages{1e-30, 1e-30}, trafo::Voltages{230, 1e-20},
          trafo::Voltages{230, 1e18}, trafo::Voltages{10000, 0.001}}) {
        CalcReport r;
        const trafo::Status st = calculate({0, v}, r);
        EXPECT_FALSE(st.ok()) << v.first << "," << v.second;
        EXPECT_FALSE(r.windings);
    }
}

// The example worked by hand in docs/windings.md: 250 V·A at 50 Hz, 230 V / 12 V, on the
// shell-type core with a steel-like loss law (B1 = 1.5 T, P1 = 2.7 W/kg at F1 = 50 Hz) and the
// material whose limit admits B up to 1.2 T, the other inputs at their defaults. No N2 gives U2
// within the tolerance at the least N1, 713, nor at 714: N1 is raised to 715.
TEST(Windings, WorkedExampleOfTheDocs) {
    const CalcReport r = calculated({0,
                                     {230, 12},
                                     {{5, "250"}, {6, "1.5"}, {13, "50"}, {14, "2.7"}, {18, "50"}},
                                     {},
                                     {{2, "1.2"}},
                                     1});
    ASSERT_TRUE(r.windings);
    const trafo::Windings& w = *r.windings;
    EXPECT_NEAR(r.results[0].value, 1.2, 1e-9);
    EXPECT_NEAR(r.results[1].value, 2.81, 1e-9);
    EXPECT_NEAR(r.results[12].value, 1863.73e-6, 0.01e-6);
    EXPECT_NEAR(w.first_turns_exact, 712.684, 0.001);
    EXPECT_EQ(w.first_turns_least, 713);
    EXPECT_EQ(w.first.turns, 715);
    EXPECT_EQ(w.first.wire.size, "0.710 mm");
    EXPECT_EQ(w.first.wire.overall_mm, 0.789);
    EXPECT_NEAR(w.first.current_density, 2.7454, 0.0001);
    EXPECT_EQ(w.first.turns_per_layer, 57);
    EXPECT_EQ(w.first.layers, 13);
    EXPECT_NEAR(w.first.build_mm, 10.857, 1e-9);
    EXPECT_NEAR(w.first.mean_turn_mm, 214.691, 0.001);
    EXPECT_NEAR(w.first.resistance_ohm, 8.1420, 0.0001);
    EXPECT_EQ(w.second.turns, 42);
    EXPECT_EQ(w.second.wire.size, "3.150 mm");
    EXPECT_EQ(w.second.wire.overall_mm, 3.276);
    EXPECT_NEAR(w.second.current_density, 2.6733, 0.0001);
    EXPECT_EQ(w.second.turns_per_layer, 13);
    EXPECT_EQ(w.second.layers, 4);
    EXPECT_NEAR(w.second.build_mm, 13.254, 1e-9);
    EXPECT_NEAR(w.second.mean_turn_mm, 291.694, 0.001);
    EXPECT_NEAR(w.second.resistance_ohm, 0.033013, 0.000001);
    EXPECT_NEAR(w.voltage_no_load, 13.5105, 0.0001);
    EXPECT_NEAR(w.voltage_full_load, 12.2374, 0.0001);
    EXPECT_NEAR(w.regulation_percent, 10.403, 0.001);
    EXPECT_NEAR(w.induction_at_turns, 1.19611, 0.00001);
    EXPECT_NEAR(w.winding_loss_w, 23.948, 0.001);
    EXPECT_NEAR(w.model_loss_w, 30.128, 0.001);
    EXPECT_NEAR(w.window_mm2, 2152.92, 0.01);
    EXPECT_NEAR(w.fill, 0.28352, 0.00001);
    EXPECT_TRUE(w.overfilled);
    EXPECT_NEAR(w.needed_mm, 25.311, 1e-9);
    EXPECT_NEAR(w.margin_mm, 20.428, 0.001);
    EXPECT_TRUE(w.fits);
    Unit1::reset_state();
}

}  // namespace
