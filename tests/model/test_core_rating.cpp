// The best design on a given core against a dense scan over B (and the stack) made here from the
// models themselves: both cores, both criteria, a fixed and a free stack, a core too small for the
// job and one whose best B sits on its upper bound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/core_rating.h"

namespace {

using Unit1::a1;
using Unit1::CoreRating;
using Unit1::ext;
using Unit1::GivenCore;
using Outcome = CoreRating::Outcome;

// The dialogs' default problem (a ferrite core at 12 kHz), or one at 50 Hz with a steel-like
// loss law (B1 = 1.5 T, P1 = 2.7 W/kg at 50 Hz) and B up to 1.2 T.
void load_problem(bool mains, std::uint8_t core, std::uint8_t criterion) {
    Unit1::reset_state();
    double p[18] = {0.25, 0.65, 1.11, 1,    1270, 0.5,      2,   11000, 13000,
                    1.4,  1.4,  8.6,  1000, 0.85, 0.001167, 8.8, 54.4,  12000};
    double lo[5] = {0.1, 0.1, 1, 1, 1}, hi[5] = {0.5, 7, 3, 4, 3};
    if (mains) {
        p[4] = 250, p[5] = 1.5, p[12] = 50, p[13] = 2.7, p[17] = 50;
        hi[0] = 1.2;
    }
    for (int i = 1; i <= 18; ++i) Unit1::state.pr[i] = p[i - 1];
    for (int k = 1; k <= 5; ++k) Unit1::state.xl[k] = lo[k - 1], Unit1::state.xp[k] = hi[k - 1];
    Unit1::state.gm = 1.4;
    Unit1::state.F1 = core;
    Unit1::state.F2 = criterion;
}

struct Point {
    bool found = false;
    ext B = 0, Y = 0, loss = 0, criterion = 0;
    ext least_rise = 1e300, least_rise_B = 0;
};

// The model at B, Y with the j that gives the core's am: am goes as j^(-1/4), so one evaluation
// at j = 1 tells it. False when that j lies outside its bounds.
bool evaluate(const GivenCore& c, ext B, ext Y) {
    Unit1::State& m = Unit1::state;
    a1 x;
    x[1] = B, x[2] = 1, x[3] = c.X, x[4] = Y, x[5] = c.Z;
    Unit1::evaluate_model(x);
    x[2] = std::pow(m.am / c.am, 4);
    if (x[2] < m.xl[2] || x[2] > m.xp[2]) return false;
    Unit1::evaluate_model(x);
    return true;
}

// Every B of a fine grid over its bounds (the upper one included) at one stack.
Point scan_stack(const GivenCore& c, ext Y, int steps) {
    const Unit1::State& m = Unit1::state;
    Point p;
    p.Y = Y;
    for (int i = 0; i <= steps; ++i) {
        const ext B = m.xl[1] * std::pow(m.xp[1] / m.xl[1], ext(i) / steps);
        if (!evaluate(c, B, Y)) continue;
        if (m.t < p.least_rise) p.least_rise = m.t, p.least_rise_B = B;
        if (m.t <= m.pr[17] && (!p.found || m.pc + m.pk < p.loss)) {
            p.found = true;
            p.B = B;
            p.loss = m.pc + m.pk;
            p.criterion = m.F2 == 0 ? m.Ves : m.Vf;
        }
    }
    return p;
}

// The smallest stack of a fine grid over the Y bounds that admits a design.
Point scan(const GivenCore& c) {
    if (!c.stacks.empty()) return scan_stack(c, c.stacks[0], 20000);
    const Unit1::State& m = Unit1::state;
    Point least;
    for (int i = 0; i <= 1500; ++i) {
        const Point p = scan_stack(c, m.xl[4] * std::pow(m.xp[4] / m.xl[4], ext(i) / 1500), 300);
        if (p.found) return p;
        if (p.least_rise < least.least_rise) least = p;
    }
    return least;
}

bool near(ext a, ext b, ext rel = 1e-3) { return std::fabs(a - b) <= rel * std::fabs(b); }

TEST(CoreRating, MatchesADenseScanOfTheModels) {
    struct Case {
        const char* what;
        bool mains;
        std::uint8_t core, criterion;
        GivenCore c;
        Outcome outcome;
        double y_lo = 1, y_hi = 4;
        int on_upper_bound = 0;  // B (1) or j (2) sits on its upper bound
    };
    const Case cases[] = {
        {"shell, free stack, volume", false, 0, 1, {0.012, 1.4, 1.4, {}}, Outcome::rated},
        {"shell, free stack, mass, B on its bound",
         true,
         0,
         0,
         {0.032, 0.5, 1.5, {}},
         Outcome::rated,
         2,
         4.2,
         1},
        {"shell, fixed stack, mass", false, 0, 0, {0.014, 1.4, 1.4, {3.6}}, Outcome::rated},
        {"shell, fixed stack, B where the rise is the allowed one",
         false,
         0,
         0,
         {0.012, 1.4, 1.4, {3.6}},
         Outcome::rated},
        {"shell, fixed stack, too hot", false, 0, 0, {0.011, 1.4, 1.4, {3.6}}, Outcome::too_hot},
        {"shell, free stack, too hot", false, 0, 1, {0.011, 1.4, 1.4, {}}, Outcome::too_hot, 3, 4},
        {"toroidal, mass", false, 1, 0, {0.014, 2.0, 1, {1.5}}, Outcome::rated},
        {"toroidal, volume", false, 1, 1, {0.012, 2.5, 1, {2.0}}, Outcome::rated},
        {"toroidal, j on its upper bound",
         false,
         1,
         0,
         {0.012, 2.0, 1, {1.5}},
         Outcome::rated,
         1,
         4,
         2},
        {"toroidal, too small for j", false, 1, 0, {0.011, 2.0, 1, {1.5}}, Outcome::j_above},
    };
    for (const Case& k : cases) {
        const auto load = [&] {
            load_problem(k.mains, k.core, k.criterion);
            Unit1::state.xl[4] = k.y_lo;
            Unit1::state.xp[4] = k.y_hi;
        };
        load();
        const Point s = scan(k.c);
        load();
        const CoreRating r = Unit1::rate_core(k.c);
        const Unit1::State& m = Unit1::state;
        ASSERT_EQ(r.outcome, k.outcome) << k.what;
        ASSERT_EQ(s.found, k.outcome == Outcome::rated) << k.what;
        if (!s.found && k.outcome == Outcome::j_above) {
            // Not one B of the scan gave a j within its bounds; at the upper bound of B, j is the
            // one the core would need.
            EXPECT_EQ(s.least_rise, 1e300) << k.what;
            a1 x;
            x[1] = m.xp[1], x[2] = 1, x[3] = k.c.X, x[4] = k.c.stacks[0], x[5] = k.c.Z;
            Unit1::evaluate_model(x);
            EXPECT_TRUE(near(r.bound_j, std::pow(m.am / k.c.am, 4), 1e-9)) << k.what;
            continue;
        }
        if (!s.found) {
            EXPECT_TRUE(near(r.least_rise, s.least_rise))
                << k.what << ": " << r.least_rise << " " << s.least_rise;
            EXPECT_GT(r.least_rise, m.pr[17]) << k.what;
            continue;
        }
        EXPECT_TRUE(near(r.x[1], s.B)) << k.what << ": B " << r.x[1] << " " << s.B;
        EXPECT_TRUE(near(r.x[4], s.Y)) << k.what << ": Y " << r.x[4] << " " << s.Y;
        // The module holds the model's own outputs at the design, on the core's dimensions.
        EXPECT_TRUE(near(m.am, k.c.am, 1e-9)) << k.what;
        EXPECT_TRUE(near(m.cok, k.c.am * k.c.X, 1e-9)) << k.what;
        EXPECT_TRUE(near(m.pc + m.pk, s.loss))
            << k.what << ": loss " << m.pc + m.pk << " " << s.loss;
        EXPECT_TRUE(near(m.F2 == 0 ? m.Ves : m.Vf, s.criterion)) << k.what;
        EXPECT_LE(m.t, m.pr[17]) << k.what;
        EXPECT_GE(r.x[2], m.xl[2]) << k.what;
        EXPECT_LE(r.x[2], m.xp[2]) << k.what;
        EXPECT_GE(r.max_power, m.pr[5]) << k.what;
        if (k.on_upper_bound != 0) {
            EXPECT_EQ(r.x[k.on_upper_bound].value(), m.xp[k.on_upper_bound].value()) << k.what;
        }
    }
}

}  // namespace
