// The objective's penalty and the pattern search's rules, on the transformer models and on small
// objectives whose minima are known.
#include <gtest/gtest.h>

#include <vector>

#include "model/Unit1.h"
#include "sample_point.h"

namespace {

using Unit1::Real;

class Objective : public testing::Test {
protected:
    void SetUp() override {
        Unit1::reset_state();
        trafo_test::load_sample_inputs();
    }
};

TEST_F(Objective, ScoresTheSelectedCriterionOfTheSelectedModel) {
    struct {
        std::uint8_t f1, f2;
        const char* expected;
    } cases[] = {
        {0, 0, "5.59872e-5"}, {0, 1, "1.94550e-4"}, {1, 0, "3.58600e-5"}, {1, 1, "8.03528e-5"}};
    for (const auto& c : cases) {
        Unit1::state.F1 = c.f1;
        Unit1::state.F2 = c.f2;
        EXPECT_TRUE(
            trafo_test::AgreesToShownDigits(Unit1::fc(trafo_test::sample_point()), c.expected))
            << int(c.f1) << int(c.f2);
    }
}

TEST_F(Objective, PenaltyStartsAtTheLimitAndRisesPerDegree) {
    const Unit1::a1 v = trafo_test::sample_point();
    Unit1::fc(v);
    const Real t = Unit1::state.t, ves = Unit1::state.Ves;

    Unit1::state.pr[17] = t;  // exactly at the limit: criterion alone
    EXPECT_EQ(Unit1::fc(v).value(), ves.value());

    Unit1::state.pr[17] = t + 5;  // below the limit earns nothing
    EXPECT_EQ(Unit1::fc(v).value(), ves.value());

    Unit1::state.pr[17] = t - 0.01L;  // 0.01 degree above: plus 1000
    EXPECT_NEAR(Unit1::fc(v) - ves, 1000.0L, 1e-6L);
}

TEST_F(Objective, LeavesTheOutputsOfTheLastPoint) {
    Unit1::a1 other = trafo_test::sample_point();
    other[1] = 0.2L;
    Unit1::fc(trafo_test::sample_point());
    const Real first_s = Unit1::state.s;
    Unit1::fc(other);
    const Real second_s = Unit1::state.s;
    Unit1::etb(other, Unit1::state.gm, Unit1::state.am, Unit1::state.bm, Unit1::state.cok,
               Unit1::state.kpd, Unit1::state.s, Unit1::state.pc, Unit1::state.pk, Unit1::state.lw,
               Unit1::state.gk, Unit1::state.gc, Unit1::state.Ves, Unit1::state.t, Unit1::state.Vf);
    EXPECT_EQ(second_s.value(), Unit1::state.s.value());
    EXPECT_NE(first_s.value(), second_s.value());
}

// A small objective that logs every point it is asked about.
template <int N>
struct Logged {
    using Point = Unit1::RealArray<N>;
    long double (*f)(const Point&);
    std::vector<Point>* log;
    Real operator()(const Point& p) const {
        log->push_back(p);
        return f(p);
    }
};

template <int N>
Unit1::RealArray<N> point(std::initializer_list<long double> v) {
    Unit1::RealArray<N> p;
    int i = 1;
    for (long double c : v) p[i++] = c;
    return p;
}

TEST(PatternSearch, ReturnsTheRecordWhenTheStartIsAlreadyBest) {
    using P = Unit1::RealArray<1>;
    std::vector<P> log;
    P x = point<1>({0});
    Real best;
    Unit1::pattern_search(Logged<1>{[](const P& p) -> long double { return p[1] * p[1]; }, &log}, x,
                          point<1>({-10}), point<1>({10}), best, Unit1::eps);
    // Every trial is worse than the start, so the best trial is a neighbour at the last step.
    EXPECT_EQ(x[1].value(), 0x1p-14);
    EXPECT_EQ(best.value(), 0x1p-28);
    // Steps 1, 1/2, ... 2^-14: fifteen failed explorations of two trials each, plus the start.
    EXPECT_EQ(log.size(), 31u);
}

TEST(PatternSearch, TrialsBeyondABoundLandOnIt) {
    using P = Unit1::RealArray<2>;
    std::vector<P> log;
    P x = point<2>({0.3L, 0.7L});
    Real best;
    // Minimum far outside the box: above the upper bound in x, below the lower bound in y.
    Unit1::pattern_search(
        Logged<2>{[](const P& p) -> long double { return (p[1] - 50) * (p[1] - 50) + p[2]; }, &log},
        x, point<2>({0, 0.25L}), point<2>({1.5L, 1}), best, Unit1::eps);
    EXPECT_EQ(x[1].value(), 1.5);
    EXPECT_EQ(x[2].value(), 0.25);
    for (const P& p : log) {
        EXPECT_LE(p[1], 1.5L);
        EXPECT_GE(p[2], 0.25L);
    }
}

TEST(PatternSearch, EqualBoundsKeepACoordinateFixed) {
    using P = Unit1::RealArray<2>;
    std::vector<P> log;
    P x = point<2>({2, 1});
    Real best;
    Unit1::pattern_search(
        Logged<2>{[](const P& p) -> long double { return (p[1] - 3) * (p[1] - 3) + p[2]; }, &log},
        x, point<2>({0, 1}), point<2>({5, 1}), best, Unit1::eps);
    EXPECT_EQ(x[1].value(), 3.0);
    EXPECT_EQ(x[2].value(), 1.0);
    for (const P& p : log) EXPECT_EQ(p[2].value(), 1.0);
    // The first exploration evaluates the fixed coordinate twice all the same: start, x forward
    // (accepted), y forward and backward on the bound.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2][1].value(), 3.0);
    EXPECT_EQ(log[3][1].value(), 3.0);
}

TEST(PatternSearch, ReversedBoundsClampAPatternPointToTheLowerBound) {
    using P = Unit1::RealArray<1>;
    std::vector<P> log;
    P x = point<1>({1.5L});
    Real best;
    Unit1::pattern_search(Logged<1>{[](const P& p) -> long double { return p[1]; }, &log}, x,
                          point<1>({2}), point<1>({1}), best, Unit1::eps);
    // Start, forward trial clamped to the upper bound 1 (accepted), then the pattern point
    // 2 * 1 - 1.5 = 0.5: clamped to the upper bound first, then to the lower, so it ends at 2.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1][1].value(), 1.0);
    EXPECT_EQ(log[2][1].value(), 2.0);
    EXPECT_EQ(x[1].value(), 1.0);
    EXPECT_EQ(best.value(), 1.0);
}

TEST(PatternSearch, ACoordinateTheObjectiveIgnores) {
    using P = Unit1::RealArray<2>;
    auto f = [](const P& p) -> long double { return (p[1] - 0.5L) * (p[1] - 0.5L); };
    Real best;
    std::vector<P> log;

    // When the other coordinate improves, the ignored one keeps its start value.
    P x = point<2>({0.875L, 5});
    Unit1::pattern_search(Logged<2>{f, &log}, x, point<2>({0, 0}), point<2>({1, 10}), best,
                          Unit1::eps);
    EXPECT_EQ(x[1].value(), 0.5);
    EXPECT_EQ(x[2].value(), 5.0);

    // From the minimum itself, the first forward trial of the ignored coordinate ties with the
    // unrecorded start, is recorded, and nothing later beats it.
    x = point<2>({0.5L, 5});
    Unit1::pattern_search(Logged<2>{f, &log}, x, point<2>({0, 0}), point<2>({1, 10}), best,
                          Unit1::eps);
    EXPECT_EQ(x[1].value(), 0.5);
    EXPECT_EQ(x[2].value(), 6.0);
    EXPECT_EQ(best.value(), 0.0);
}

}  // namespace

namespace {

TEST(DomainCheck, NamesTheFirstInputOrBoundOutsideTheDomain) {
    using What = Unit1::DomainCheck::What;
    struct {
        const char* name;
        int input;  // 0: none changed
        long double input_value;
        int bound;  // 1..5 lower, 6..10 upper, 0 none
        long double bound_value;
        std::uint8_t core;
        What what;
        int index;
    } cases[] = {
        {"sample", 0, 0, 0, 0, 0, What::ok, 0},
        {"zero_power", 5, 0, 0, 0, 0, What::input_not_positive, 5},
        {"negative_form_factor", 3, -1.11L, 0, 0, 0, What::input_not_positive, 3},
        {"any_allowed_rise", 17, -5, 0, 0, 0, What::ok, 0},
        {"frequency_range_may_be_zero", 8, 0, 0, 0, 0, What::ok, 0},
        {"equal_frequencies", 9, 11000, 0, 0, 0, What::equal_frequencies, 8},
        {"shell_fill_of_one", 1, 1, 0, 0, 0, What::ok, 0},
        {"toroidal_fill_of_one", 1, 1, 0, 0, 1, What::toroidal_fill_not_below_1, 1},
        {"zero_lower_bound", 0, 0, 2, 0, 0, What::lower_bound_not_positive, 2},
        {"negative_upper_bound", 0, 0, 9, -1, 0, What::upper_bound_not_positive, 4},
    };
    for (const auto& c : cases) {
        trafo_test::load_sample_inputs();
        Unit1::a1 lo, hi;
        for (int k = 1; k <= 5; ++k) lo[k] = 0.1L, hi[k] = 3;
        if (c.input) Unit1::state.pr[c.input] = c.input_value;
        if (c.bound) (c.bound <= 5 ? lo[c.bound] : hi[c.bound - 5]) = c.bound_value;
        const Unit1::DomainCheck r = Unit1::check_domain(Unit1::state.pr, lo, hi, c.core);
        EXPECT_EQ(r.what, c.what) << c.name;
        EXPECT_EQ(r.index, c.index) << c.name;
    }
}

}  // namespace
