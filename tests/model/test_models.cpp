// Both transformer models at their sample point, every named quantity, and the properties that
// follow from the formulas (factors that must become 1, quantities that must not move).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/Unit1.h"
#include "model/models.h"
#include "sample_point.h"

namespace {

using trafo_test::AgreesToShownDigits;
using Unit1::Real;

// Members stand in the order of the models' output parameters, so a call can list them straight
// through.
struct Outputs {
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
};

using Values = std::map<std::string, long double>;

// Holds a pointer, so copies of the recorder fill the same map. Widening a Real to long double is
// exact, and a name reported more than once keeps its last value.
struct Recorder {
    Values* into;
    void operator()(const char* name, const Real& v) const { (*into)[name] = v; }
};

// Runs a model with a recording trace and returns every named quantity, outputs included.
template <bool toroidal>
Values run_model(const Unit1::a1& v) {
    Values all;
    Outputs o;
    if constexpr (toroidal)
        Unit1::ett_traced(v, Unit1::state.gm, o.am, o.bm, o.cok, o.kpd, o.s, o.pc, o.pk, o.lw, o.gk,
                          o.gc, o.Ves, o.t, o.Vf, Recorder{&all});
    else
        Unit1::etb_traced(v, Unit1::state.gm, o.am, o.bm, o.cok, o.kpd, o.s, o.pc, o.pk, o.lw, o.gk,
                          o.gc, o.Ves, o.t, o.Vf, Recorder{&all});
    // Added after the model returns, so a final output replaces a traced value of the same name.
    const std::pair<const char*, Real> outs[] = {
        {"am", o.am},   {"bm", o.bm}, {"cok", o.cok}, {"kpd", o.kpd}, {"s", o.s},
        {"pc", o.pc},   {"pk", o.pk}, {"lw", o.lw},   {"gk", o.gk},   {"gc", o.gc},
        {"Ves", o.Ves}, {"t", o.t},   {"Vf", o.Vf}};
    for (const auto& [name, val] : outs) all[name] = val;
    return all;
}

class Models : public testing::Test {
protected:
    // The tests overwrite gm and entries of pr in the shared module state, so each starts from a
    // full reset followed by the sample inputs.
    void SetUp() override {
        Unit1::reset_state();
        trafo_test::load_sample_inputs();
    }
};

using Listing = std::vector<std::pair<std::string, std::string>>;

// A missing name ends the listing there, since ASSERT leaves this helper, while a wrong number is
// reported and the rest still checked. Computed names absent from the listing are ignored.
void expect_listing(const Values& got, const Listing& listing) {
    for (const auto& [name, text] : listing) {
        auto it = got.find(name);
        ASSERT_NE(it, got.end()) << name << " was not computed";
        EXPECT_TRUE(AgreesToShownDigits(it->second, text)) << name;
    }
}

// The figures cross-check each other: nu = 3.11502 / 6.95121 = 0.448126, and k2 = 1 / 1.05 + 1 =
// 1.952381.
TEST_F(Models, ShellTypeSamplePoint) {
    expect_listing(
        run_model<false>(trafo_test::sample_point()),
        {{"k2", "1.952381"},   {"ks", "1.024390"},    {"s", "3.98877e-4"},   {"am", "0.0141223"},
         {"bm", "0.0282445"},  {"cok", "0.0282445"},  {"vc", "5.61660e-5"},  {"c2", "0.00956670"},
         {"c1", "0.0186778"},  {"vk1", "5.31932e-5"}, {"vk2", "8.51904e-5"}, {"pbk", "0.0129991"},
         {"pbc", "0.0103126"}, {"pc", "3.11502"},     {"Vf", "1.94550e-4"},  {"pk", "6.95121"},
         {"nu", "0.448126"},   {"lw", "0.202090"},    {"gk", "0.304444"},    {"gc", "0.313968"},
         {"t", "43.3397"},     {"Ves", "5.59872e-5"}, {"kpd", "0.992074"}});
}

// Here k2 is the plain area ratio 1.05, not the shell model's 1.952381, so u = 1.05 / 2.05 =
// 0.512195. The radii chain inwards and outwards from the bare ring, for example c1b = r1 - r2 =
// 0.0150014 - 0.0140081.
TEST_F(Models, ToroidalSamplePoint) {
    expect_listing(
        run_model<true>(trafo_test::sample_point()),
        {{"ks", "1.570795"},    {"k2", "1.05"},       {"u", "0.512195"},     {"s", "4.50085e-4"},
         {"am", "0.0150014"},   {"bm", "0.0300028"},  {"cok", "0.0300028"},  {"r1", "0.0150014"},
         {"rr1", "0.0300028"},  {"sb", "9.05293e-5"}, {"sh", "8.62184e-5"},  {"r2", "0.0140081"},
         {"c1b", "9.93344e-4"}, {"rt", "0.0129916"},  {"c2b", "1.01646e-3"}, {"rr2", "0.0304793"},
         {"c1h", "4.76445e-4"}, {"rr3", "0.0309262"}, {"c2h", "4.46934e-4"}, {"lk1", "0.0923350"},
         {"lk2", "0.0969463"},  {"vk", "1.67176e-5"}, {"lw", "0.141385"},    {"vc", "6.36352e-5"},
         {"lkh", "0.0992450"},  {"pbk", "0.0140317"}, {"pk", "0.789906"},    {"gk", "0.0367787"},
         {"gc", "0.355721"},    {"Vf", "8.03528e-5"}, {"pc", "3.52926"},     {"t", "26.3766"},
         {"Ves", "3.58600e-5"}, {"kpd", "0.996599"}});
}

// Rounding a value already on the 6-byte grid returns it unchanged, so equality shows that no
// extra bits are held.
TEST_F(Models, EveryStoredQuantityIsASixByteReal) {
    for (const Values& vals : {run_model<false>(trafo_test::sample_point()),
                               run_model<true>(trafo_test::sample_point())})
        for (const auto& [name, v] : vals)
            EXPECT_EQ(v, static_cast<long double>(Real(v))) << name << " was not rounded";
}

TEST_F(Models, CoreLossFactorsBecomeOne) {
    // With B equal to the base induction and F equal to the base frequency both factors of the
    // loss law are 1, so pc is the specific loss times the core mass.
    Unit1::a1 v = trafo_test::sample_point();
    v[1] = 0.5L;
    Unit1::state.pr[18] = 1000;
    for (bool toroidal : {false, true}) {
        const Values r = toroidal ? run_model<true>(v) : run_model<false>(v);
        // pc and gc share the product of volume, fill and density, so with both factors at 1 they
        // differ only by the specific loss, 0.85.
        const long double expected = Real(r.at("gc") * 0.85L);
        // One 6-byte rounding can shift a value by about 1e-12 of itself, so the ratio is compared
        // within 1e-11 instead of exactly.
        EXPECT_NEAR(r.at("pc") / expected, 1.0L, 1e-11L) << (toroidal ? "ett" : "etb");
    }
    Unit1::state.gm = 0;  // gm = 0 cancels the frequency law whatever the frequencies
    Unit1::state.pr[18] = 12000;
    // v still holds the base induction; the frequency ratio 12000 / 1000 = 12 raised to the power
    // 0 gives 1.
    const Values r = run_model<false>(v);
    EXPECT_NEAR(r.at("pc") / Real(r.at("gc") * 0.85L), 1.0L, 1e-11L);
}

TEST_F(Models, ToroidalIgnoresZAndDensitiesOnlyScaleMasses) {
    Unit1::a1 v = trafo_test::sample_point();
    const Values base = run_model<true>(v);
    v[5] = 2.9L;
    // The toroidal formulas never read x[5], so the whole map must match exactly, without a
    // tolerance.
    EXPECT_EQ(run_model<true>(v), base);

    for (bool toroidal : {false, true}) {
        // Restores the densities changed by the previous pass; otherwise both runs would use the
        // altered values and the ratios would come out as 1.
        trafo_test::load_sample_inputs();
        const Values before = toroidal ? run_model<true>(v) : run_model<false>(v);
        Unit1::state.pr[12] = 17.2L;  // twice the core density
        Unit1::state.pr[16] = 4.4L;   // half the winding density
        const Values after = toroidal ? run_model<true>(v) : run_model<false>(v);
        EXPECT_NEAR(after.at("gc") / before.at("gc"), 2.0L, 1e-11L);
        EXPECT_NEAR(after.at("gk") / before.at("gk"), 0.5L, 1e-11L);
        // Ves divides each mass by its own density, so the changes cancel. The extra rounded steps
        // get a wider tolerance.
        EXPECT_NEAR(after.at("Ves") / before.at("Ves"), 1.0L, 1e-10L);
    }
}

TEST_F(Models, NoFaultInsideTheDomainAndAFlaggedOneOutside) {
    Unit1::real_faults = 0;
    run_model<false>(trafo_test::sample_point());
    run_model<true>(trafo_test::sample_point());
    // Taking the flags also clears them, so the next check sees only its own faults.
    EXPECT_EQ(Unit1::take_real_faults(), 0u);

    Unit1::state.pr[4] = 0;  // divides by zero in the winding split
    run_model<false>(trafo_test::sample_point());
    // Any flag will do, because the infinite quotient can also lead to invalid operations further
    // on.
    EXPECT_NE(Unit1::take_real_faults(), 0u);

    // Brings back a nonzero pr[4], so the next fault comes from the fill alone.
    trafo_test::load_sample_inputs();
    // The hole's area is s * ks, and the windings take u * 1.5 = 0.768 and 0.768 / 1.05 = 0.732 of
    // it. That leaves 1 - 1.5 = -0.5 of the hole under the root for rt.
    Unit1::state.pr[1] = 1.5L;  // windings larger than the hole: square root of a negative number
    run_model<true>(trafo_test::sample_point());
    EXPECT_NE(Unit1::take_real_faults() & Unit1::kRealInvalid, 0u);
}

// A search evaluates the shell-type model in a form that leaves out the outputs its value does not
// need (bm, lw, kpd) where they cannot raise a fault flag. Across inputs and points from the
// sample's to far outside any transformer's, that form gives every other output bit for bit, the
// left-out ones where it keeps them, and exactly the flags of the full model; among them are
// points where only kpd overflows, which the search form must not pass over.
TEST_F(Models, TheSearchFormOfTheShellModelRaisesTheFullModelsFlags) {
    int left_out = 0, only_kpd_overflows = 0;
    for (const long double power : {1270.0L, 1e-10L, 1e-20L, 1e-30L})
        for (const long double loss : {0.85L, 1e20L, 1e28L, 1e34L, 1e37L})
            for (const long double scale : {1e-30L, 1e-3L, 1.0L, 1e3L, 1e30L}) {
                trafo_test::load_sample_inputs();
                Unit1::state.pr[5] = power;
                Unit1::state.pr[14] = loss;
                Unit1::a1 v = trafo_test::sample_point();
                v[4] = v[4] * scale;
                const Unit1::ShellTerms terms = Unit1::shell_terms(Unit1::state.pr, 1.4L);
                Unit1::real_faults = 0;
                const Unit1::ModelOutputs full = Unit1::etb_at(v, terms, Unit1::NoTrace{});
                const unsigned full_faults = Unit1::take_real_faults();
                const Unit1::ModelOutputs part = Unit1::etb_model<true>(v, terms, Unit1::NoTrace{});
                const unsigned part_faults = Unit1::take_real_faults();
                SCOPED_TRACE(testing::Message() << "Pg " << static_cast<double>(power) << ", P1 "
                                                << static_cast<double>(loss) << ", Y x "
                                                << static_cast<double>(scale));
                EXPECT_EQ(part_faults, full_faults);
                const auto bits = [](const Unit1::Real& r) {
                    return std::bit_cast<std::uint64_t>(r.value());
                };
                for (auto member :
                     {&Unit1::ModelOutputs::am, &Unit1::ModelOutputs::cok, &Unit1::ModelOutputs::s,
                      &Unit1::ModelOutputs::pc, &Unit1::ModelOutputs::pk, &Unit1::ModelOutputs::gk,
                      &Unit1::ModelOutputs::gc, &Unit1::ModelOutputs::Ves, &Unit1::ModelOutputs::t,
                      &Unit1::ModelOutputs::Vf})
                    EXPECT_EQ(bits(part.*member), bits(full.*member));
                const bool kept = part.lw.value() != 0;
                if (kept) {
                    EXPECT_EQ(bits(part.bm), bits(full.bm));
                    EXPECT_EQ(bits(part.kpd), bits(full.kpd));
                    EXPECT_EQ(bits(part.lw), bits(full.lw));
                } else {
                    ++left_out;
                }
                // Overflow in kpd alone: every output the value needs is finite.
                if ((full_faults & Unit1::kRealOverflow) != 0 && std::isfinite(full.t.value()) &&
                    std::isfinite(full.Ves.value()) && std::isinf(full.kpd.value()))
                    ++only_kpd_overflows;
            }
    EXPECT_GT(left_out, 0);
    EXPECT_GT(only_kpd_overflows, 0);
}

// Bounds over a box from the model in interval arithmetic hold every stored quantity the model
// computes at points of the box (its corners and points drawn across it), on boxes from narrow to
// wide; the proof built on them holds for the defaults' box and fails where a store leaves the
// range somewhere in the box.
struct Box {
    const char* name;
    long double lo[5], hi[5];
};
const Box kBoxes[] = {
    {"defaults", {0.1L, 0.1L, 1, 1, 1}, {0.5L, 7, 3, 4, 3}},
    {"narrow", {0.29L, 2.9L, 1.9L, 1.9L, 1.9L}, {0.31L, 3.1L, 2.1L, 2.1L, 2.1L}},
    {"wide", {1e-3L, 1e-3L, 1e-3L, 1e-3L, 1e-3L}, {1e3L, 1e3L, 1e3L, 1e3L, 1e3L}},
};

Unit1::a1 corner_or_draw(const Box& box, int i, std::mt19937& random) {
    Unit1::a1 v;
    for (int k = 1; k <= 5; ++k) {
        const long double lo = box.lo[k - 1], hi = box.hi[k - 1];
        if (i < 32) {
            v[k] = (i >> (k - 1)) & 1 ? hi : lo;
        } else {
            const long double u = std::uniform_real_distribution<double>(0, 1)(random);
            v[k] = lo * std::pow(hi / lo, u);
        }
    }
    return v;
}

TEST_F(Models, IntervalBoundsOverABoxHoldEveryStoredQuantity) {
    std::mt19937 random(7);
    for (const Box& box : kBoxes) {
        Unit1::a1 lo, hi;
        for (int k = 1; k <= 5; ++k) lo[k] = box.lo[k - 1], hi[k] = box.hi[k - 1];
        const Unit1::ShellTerms terms = Unit1::shell_terms(Unit1::state.pr, Unit1::state.gm);
        std::map<std::string, Unit1::Interval> bounds;
        const auto record = [&](const char* name, const auto& stored) {
            if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, Unit1::IntervalReal>)
                bounds[name] = stored.bounds();
        };
        const Unit1::IntervalOutputs o =
            Unit1::etb_model<false>(Unit1::IntervalPoint<Unit1::a1>{lo, hi}, terms, record);
        const std::pair<const char*, Unit1::Interval> outs[] = {
            {"am", o.am},   {"bm", o.bm}, {"cok", o.cok}, {"kpd", o.kpd}, {"s", o.s},
            {"pc", o.pc},   {"pk", o.pk}, {"lw", o.lw},   {"gk", o.gk},   {"gc", o.gc},
            {"Ves", o.Ves}, {"t", o.t},   {"Vf", o.Vf}};
        for (const auto& [name, b] : outs) bounds[name] = b;
        for (int i = 0; i < 232; ++i) {
            const Unit1::a1 v = corner_or_draw(box, i, random);
            for (const auto& [name, value] : run_model<false>(v)) {
                if (name == "k2") continue;
                const auto it = bounds.find(name);
                ASSERT_NE(it, bounds.end()) << name << " has no bounds";
                EXPECT_TRUE(it->second.lo <= value && value <= it->second.hi)
                    << box.name << " box, point " << i << ": " << name << " = "
                    << static_cast<double>(value) << " outside ["
                    << static_cast<double>(it->second.lo) << ", "
                    << static_cast<double>(it->second.hi) << "]";
            }
        }
    }
}

TEST_F(Models, AProofOfTheRangeHoldsOnlyWhereEveryStoreKeepsInRange) {
    struct Case {
        const char* what;
        int box;
        std::pair<int, long double> inputs[2];  // index 0: none
        bool proven;
    } cases[] = {
        {"the defaults' box", 0, {}, true},
        {"a narrow box", 1, {}, true},
        {"every range from 1e-3 to 1e3: nu and t leave the range", 2, {}, false},
        {"losses that overflow at high inductions", 0, {{14, 1e37L}}, false},
        {"kpd alone overflowing, the point of the search form's test",
         1,
         {{5, 1e-30L}, {14, 1e34L}},
         false},
        {"a winding split that divides by 0", 0, {{4, 0}}, false},
    };
    for (const Case& c : cases) {
        trafo_test::load_sample_inputs();
        for (const auto& [index, value] : c.inputs)
            if (index) Unit1::state.pr[index] = value;
        Unit1::a1 lo, hi;
        for (int k = 1; k <= 5; ++k)
            lo[k] = kBoxes[c.box].lo[k - 1], hi[k] = kBoxes[c.box].hi[k - 1];
        Unit1::real_faults = 0;
        const Unit1::ShellTerms terms = Unit1::shell_terms(Unit1::state.pr, Unit1::state.gm);
        EXPECT_EQ(Unit1::stores_proven_in_range(terms, lo, hi), c.proven) << c.what;
    }
    Unit1::real_faults = 0;
}
}  // namespace
