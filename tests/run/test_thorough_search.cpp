// The thorough search against the nine runs and against a dense reference built here from the
// module's own pattern search: never worse than the nine runs where they keep within the allowed
// temperature rise, within 0.1 % of the reference, the same result every time and on any thread,
// refused where nothing keeps within the rise, and no spike on a frequency sweep where the nine
// runs have one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/Unit1.h"
#include "run/calculation.h"
#include "run/defaults.h"
#include "run/records.h"

namespace {

using trafo::CalcReport;
using trafo::Search;

struct Problem {
    std::uint8_t core, criterion;
    const char* pg;
    const char* f;
    int box;  // 0 the dialog's defaults, 1 narrow, 2 wide, 3 and up odd ones (below)
    // Where the reference below falls short of the optimum: the best criterion known, found by a
    // search of 1024 starts with 24 ends polished four times as long.
    double best_known = INFINITY;
    std::vector<std::pair<int, const char*>> par = {};  // input texts other than the defaults
};

// Lower and upper bound texts of B, j, X, Y, Z.
const char* const kBoxes[][10] = {
    {"0.10", "0.50", "0.10", "7", "1", "3", "1", "4", "1", "3"},
    {"0.2", "0.35", "2", "4", "1.5", "2.5", "1.5", "2.5", "1.5", "2.5"},
    {"0.05", "0.5", "0.1", "20", "0.3", "10", "0.3", "10", "0.3", "10"},
    // Each range its own, from narrow to very wide: boxes with more basins than the first starts
    // find (see the problem table).
    {"0.0365", "0.0634", "2.17", "36.4", "1.92", "25.1", "2.84", "5.17", "0.149", "21.6"},
    {"0.0357", "0.204", "0.634", "9.41", "0.4", "1.12", "0.741", "6.55", "2.44", "5.63"},
    {"0.0353", "0.0501", "5.62", "27.8", "0.321", "13", "0.163", "0.196", "0.585", "18.1"}};

struct Texts {
    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
};

Texts texts_of(const Problem& p) {
    Texts t;
    trafo::fill_default_params(t.par);
    t.par[5] = p.pg;
    t.par[18] = p.f;
    for (const auto& [k, text] : p.par) t.par[k] = text;
    for (int k = 1; k <= 10; ++k) t.bound[k] = kBoxes[p.box][k - 1];
    return t;
}

trafo::Status calculate(const Problem& p, Search search, CalcReport& report, int threads = 1) {
    Unit1::reset_state();
    Unit1::state.F1 = p.core;
    Unit1::state.F2 = p.criterion;
    Texts t = texts_of(p);
    trafo::CalcControl control;
    control.search = search;
    control.threads = threads;
    return trafo::Equals(t.par, t.bound, t.res, &report, control);
}

double criterion_of(const CalcReport& r) { return r.results[r.options.F2 == 0 ? 6 : 7].value; }

// The reference: pattern searches from a fixed Kronecker sequence over the box (the fractional
// parts of i times the powers of the plastic-like root of x^6 = x + 1), the best end whose
// temperature rise keeps within the allowed one. Runs on the module state a calculation left.
double reference_criterion(int starts) {
    Unit1::State& m = Unit1::state;
    double phi = 2;
    for (int i = 0; i < 50; ++i) phi = std::pow(1 + phi, 1.0 / 6);
    double step[5];
    for (int k = 0; k < 5; ++k) step[k] = std::fmod(std::pow(1 / phi, k + 1), 1.0);
    double best = INFINITY;
    for (int i = 1; i <= starts; ++i) {
        Unit1::a1 x;
        for (int k = 1; k <= 5; ++k)
            x[k] = m.xl[k] + std::fmod(0.5 + step[k - 1] * i, 1.0) * (m.xp[k] - m.xl[k]);
        Unit1::Real f;
        Unit1::opth(x, m.xl, m.xp, f);
        Unit1::evaluate_model(x);
        const double c = (m.F2 == 0 ? m.Ves : m.Vf).value();
        if (m.t <= m.pr[17] && c < best) best = c;
    }
    return best;
}

std::vector<Problem> problem_table() {
    // Both cores and criteria; Pg from 1 to 1e5 and F from 50 to 1e5 on the three boxes. Many
    // optima sit on a bound (B at its upper one, X or Y at an end of the wide box).
    const char* const pg[] = {"1", "100", "1270", "10000", "100000"};
    const char* const f[] = {"50", "400", "12000", "45000", "100000"};
    std::vector<Problem> table;
    for (std::uint8_t core = 0; core < 2; ++core)
        for (std::uint8_t criterion = 0; criterion < 2; ++criterion)
            for (int i = 0; i < 5; ++i) {
                table.push_back({core, criterion, pg[i], "12000", i % 3});
                table.push_back({core, criterion, pg[(i + 3) % 5], f[i], (i + 1) % 3});
            }
    // Where the search's own choices matter, on the wide box, where the reference falls short:
    // with half the starts it misses the optimum by 1 % (shell core, mass); polishing the
    // candidates nearest each other instead of those apart, or keeping no brief polish's end,
    // misses it by 18 % (shell core, volume).
    table.push_back({0, 0, "100000", "100000", 2, 1.30236e-5});
    table.push_back({0, 1, "23713.74", "100000", 2, 6.06331e-4});
    // Where the waves of starts matter, on boxes whose ranges are each drawn on its own: cut after
    // the first two waves (16 starts), the search ends 1.3 % (volume) and 0.4 % (mass) above the
    // reference; the waves that follow, four and five in all, find new basins and the optimum.
    table.push_back({0, 1, "28.57", "6377", 3});
    table.push_back({0, 0, "17.05", "143.7", 4});
    // ... and where a wave that finds no new basin but lowers the best end by more than 0.1 % is
    // to be followed by another: the second lowers it by 1 %, the third finds two new basins and
    // a lower end, and the search ends within 0.1 % of the reference (1.3 % above it after two
    // waves). A toroidal core with the other inputs off their defaults.
    const std::vector<std::pair<int, const char*>> off_defaults = {
        {1, "0.2545"}, {2, "0.3371"}, {3, "1.014"},     {4, "0.5365"}, {6, "0.659"}, {7, "1.529"},
        {12, "5.329"}, {14, "1.332"}, {15, "0.002019"}, {16, "4.596"}, {17, "30.28"}};
    table.push_back({1, 0, "1.047", "1.613", 5, INFINITY, off_defaults});
    return table;
}

TEST(ThoroughSearch, NeverWorseThanTheNineRunsAndWithinATenthOfAPercentOfTheReference) {
    int compared = 0, on_bound = 0, better = 0;
    for (const Problem& p : problem_table()) {
        const std::string name = std::string("core ") + char('0' + p.core) + " criterion " +
                                 char('0' + p.criterion) + " Pg " + p.pg + " F " + p.f + " box " +
                                 char('0' + p.box);
        CalcReport exact, thorough;
        const trafo::Status exact_status = calculate(p, Search::exact, exact);
        const trafo::Status st = calculate(p, Search::thorough, thorough);
        const bool exact_within = exact_status.ok() && !exact.temperature.exceeded;
        if (!st.ok()) {
            // Refused only where the nine runs found nothing within the rise either.
            EXPECT_FALSE(exact_within) << name << ": " << st.message();
            continue;
        }
        const double reference = std::min(reference_criterion(500), p.best_known);
        const double found = criterion_of(thorough);
        EXPECT_EQ(thorough.search.method, Search::thorough);
        EXPECT_EQ(thorough.search.criterion, found) << name;
        EXPECT_LE(thorough.temperature.at_optimum, thorough.temperature.allowed) << name;
        EXPECT_LE(found, reference * 1.001) << name << " reference " << reference;
        if (exact_within) {
            EXPECT_LE(found, criterion_of(exact)) << name;
            EXPECT_EQ(thorough.search.exact_criterion, criterion_of(exact)) << name;
            EXPECT_NEAR(thorough.search.gain_percent,
                        (criterion_of(exact) - found) / criterion_of(exact) * 100, 1e-9)
                << name;
            if (found < criterion_of(exact) * 0.999) ++better;
        }
        for (auto pos : thorough.at_bound)
            if (pos != CalcReport::Position::inside) {
                ++on_bound;
                break;
            }
        ++compared;
    }
    EXPECT_GE(compared, 30);
    EXPECT_GE(on_bound, 10);
    EXPECT_GE(better, 10);  // the table is one where the nine runs miss
}

TEST(ThoroughSearch, FindsTheLighterShellTypeDesignAtHighPower) {
    CalcReport r;
    ASSERT_TRUE(calculate({0, 0, "100000", "12000", 0}, Search::thorough, r).ok());
    EXPECT_NEAR(r.search.exact_criterion, 3.04e-5, 0.01e-5);
    EXPECT_LT(r.search.criterion, 2.73e-5);
    EXPECT_GT(r.search.gain_percent, 10);
    // The nine runs are reported as they ran; the results are the thorough optimum's.
    EXPECT_EQ(r.runs[r.chosen_run - 1].criterion, r.search.exact_criterion);
    EXPECT_EQ(r.results[6].value, r.search.criterion);

    CalcReport exact;
    ASSERT_TRUE(calculate({0, 0, "100000", "12000", 0}, Search::exact, exact).ok());
    EXPECT_EQ(exact.search.method, Search::exact);
    EXPECT_EQ(exact.search.criterion, exact.search.exact_criterion);
    EXPECT_EQ(exact.search.gain_percent, 0);
    EXPECT_LT(exact.evaluations, r.evaluations);
}

TEST(ThoroughSearch, TheSameBitsOnAnyNumberOfThreads) {
    for (const Problem& p : problem_table()) {
        CalcReport alone, spread;
        const bool ok = calculate(p, Search::thorough, alone).ok();
        ASSERT_EQ(calculate(p, Search::thorough, spread, 4).ok(), ok);
        if (!ok) continue;
        for (int k = 0; k < 18; ++k)
            EXPECT_EQ(alone.results[k].value, spread.results[k].value) << k;
        EXPECT_EQ(alone.evaluations, spread.evaluations) << p.pg << " " << p.f;
    }
}

TEST(ThoroughSearch, TheSameBitsEveryTimeAndOnAnyThread) {
    const Problem p{1, 1, "10000", "45000", 2};
    CalcReport first, again, elsewhere;
    ASSERT_TRUE(calculate(p, Search::thorough, first).ok());
    ASSERT_TRUE(calculate(p, Search::thorough, again).ok());
    std::thread([&] { ASSERT_TRUE(calculate(p, Search::thorough, elsewhere).ok()); }).join();
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(first.results[k].value, again.results[k].value) << k;
        EXPECT_EQ(first.results[k].value, elsewhere.results[k].value) << k;
    }
    EXPECT_EQ(first.evaluations, again.evaluations);
    EXPECT_EQ(first.evaluations, elsewhere.evaluations);
}

// A polish ends a hair inside a bound that holds the optimum; the design is reported on it, as
// the nine runs report theirs: on the defaults B of the shell-type core on its upper bound, X and
// Y of the toroidal one on theirs.
TEST(ThoroughSearch, AnOptimumHeldByABoundIsReportedOnIt) {
    using Position = CalcReport::Position;
    const struct {
        std::uint8_t core;
        std::vector<std::pair<int, Position>> on;  // variable (B, j, X, Y, Z from 0), where
    } cases[] = {
        {0, {{0, Position::upper}}},
        {1, {{2, Position::upper}, {3, Position::lower}}},
    };
    for (const auto& c : cases) {
        CalcReport r;
        ASSERT_TRUE(calculate({c.core, 0, "1270", "12000", 0}, Search::thorough, r).ok());
        for (const auto& [k, where] : c.on)
            EXPECT_EQ(r.at_bound[k], where) << "core " << int(c.core) << " variable " << k;
    }
}

TEST(ThoroughSearch, RefusedWhereNothingKeepsWithinTheRise) {
    // The nine runs end above the allowed rise here, and report it; the thorough search refuses.
    const Problem p{0, 0, "10000", "50", 1};
    CalcReport exact, thorough;
    ASSERT_TRUE(calculate(p, Search::exact, exact).ok());
    EXPECT_TRUE(exact.temperature.exceeded);
    const trafo::Status st = calculate(p, Search::thorough, thorough);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find("перегрев"), std::string::npos) << st.message();
}

// Every reported variable lies in its range, and the search ends, even where every end of the
// search has a criterion beyond any limit and a rise far above the allowed one (a toroidal core at
// 1.2 Hz whose fill factor Kc is 6.5e-31), so that no end compares better than another: a
// variable held to one value (Z of a toroidal core, a range 1..1, which its model does not read)
// keeps that value; and with a range of Y up to 3.1e30 or 2e12 the polish meets values that are
// not finite or beyond what its arithmetic holds.
TEST(ThoroughSearch, ReportsOnlyPointsOfTheBoxAndEndsWhereNoEndComparesBetter) {
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> par, bound;  // texts other than the defaults
    } cases[] = {
        {"Z held to 1",
         {{2, "6501e-34"}, {15, "8.800"}, {17, "12000"}, {18, "1.20002"}},
         {{1, "1"}, {2, "2.300"}, {3, "1"}, {9, "1"}, {10, "1"}}},
        {"Y up to 3.1e30",
         {{1, "0.227"},
          {2, "6501e-34"},
          {6, "0.4"},
          {7, "0.40"},
          {8, "1.400"},
          {9, "8.600"},
          {11, "8.600"},
          {12, "1000"},
          {13, "0.850"},
          {14, "1.00117"},
          {15, "8.800"},
          {16, "54.400"},
          {17, "12000"},
          {18, "1.20002"}},
         {{1, "1"},
          {2, "4"},
          {3, "1"},
          {4, "3.005162"},
          {6, "3.1e30"},
          {8, "3"},
          {10, "3.005162"}}},
        {"Y up to 2e12",
         {{2, "6501e-34"},
          {3, "0.110"},
          {6, "0.4"},
          {7, "0.40"},
          {8, "1.400"},
          {9, "8.600"},
          {11, "8.600"},
          {12, "1000"},
          {13, "0.850"},
          {14, "1.00117"},
          {15, "8.800"},
          {16, "54.400"},
          {17, "12000"},
          {18, "1.20002"}},
         {{1, "1"}, {2, "4"}, {3, "1"}, {4, "3"}, {6, "2e12"}, {8, "3.005162"}, {10, "3.005162"}}},
    };
    for (const auto& c : cases)
        for (const Search search : {Search::exact, Search::thorough}) {
            SCOPED_TRACE(c.what);
            Texts t;
            trafo::fill_default_params(t.par);
            trafo::fill_default_bounds(t.bound);
            for (const auto& [k, text] : c.par) t.par[k] = text;
            for (const auto& [k, text] : c.bound) t.bound[k] = text;
            Unit1::reset_state();
            Unit1::state.F1 = 1;
            Unit1::state.F2 = 1;
            trafo::CalcControl control;
            control.search = search;
            CalcReport r;
            if (!trafo::Equals(t.par, t.bound, t.res, &r, control).ok()) continue;
            for (int k = 0; k < 5; ++k) {
                EXPECT_GE(r.results[k].value, r.bounds[k].lower.value) << k;
                EXPECT_LE(r.results[k].value, r.bounds[k].upper.value) << k;
            }
        }
}

TEST(ThoroughSearch, StopsAtTheEvaluationLimit) {
    const Problem p{0, 0, "1270", "12000", 0};
    CalcReport exact, whole;
    ASSERT_TRUE(calculate(p, Search::exact, exact).ok());
    ASSERT_TRUE(calculate(p, Search::thorough, whole).ok());
    // A limit met among the starts' searches, and one met in the polish at the end.
    for (const long limit : {exact.evaluations + 10, whole.evaluations - 20}) {
        Unit1::reset_state();
        Texts t = texts_of(p);
        trafo::CalcControl control;
        control.search = Search::thorough;
        control.max_evaluations = limit;
        CalcReport r;
        const trafo::Status st = trafo::Equals(t.par, t.bound, t.res, &r, control);
        EXPECT_FALSE(st.ok()) << limit;
        // Stopped at the limit, as the nine runs are, not after the whole search: a very wide
        // box must not run for minutes past it.
        EXPECT_EQ(r.evaluations, limit);
        EXPECT_NE(st.message().find(std::to_string(limit)), std::string::npos) << st.message();
    }
    Unit1::reset_state();
    Texts t = texts_of(p);
    trafo::CalcControl control;
    control.search = Search::thorough;
    control.max_evaluations = whole.evaluations;  // just enough
    CalcReport r;
    EXPECT_TRUE(trafo::Equals(t.par, t.bound, t.res, &r, control).ok());
    EXPECT_EQ(r.results[6].text, whole.results[6].text);
}

// The results the sweep's plot shows against frequency on the dialog's defaults, 30 points from
// 50 Hz to 100 kHz on a logarithmic scale, and the points where one of them spikes: above (or
// below) both neighbours by more than a tenth on each side, where a search ended on another
// branch. A smooth hump is not one.
int spikes(Search search) {
    const int kResults[] = {0, 1, 6, 13, 14};  // B, j, Ves, Pc, Pk
    std::vector<std::vector<double>> curves(std::size(kResults));
    for (int i = 0; i < 30; ++i) {
        char f[32];
        std::snprintf(f, sizeof f, "%.7g", 50 * std::pow(2000.0, i / 29.0));
        CalcReport r;
        EXPECT_TRUE(calculate({0, 0, "1270", f, 0}, search, r).ok()) << f;
        for (std::size_t c = 0; c < curves.size(); ++c)
            curves[c].push_back(r.results[kResults[c]].value);
    }
    int count = 0;
    for (const auto& v : curves)
        for (std::size_t i = 1; i + 1 < v.size(); ++i) {
            const double before = (v[i] - v[i - 1]) / v[i], after = (v[i] - v[i + 1]) / v[i];
            if ((before > 0.1 && after > 0.1) || (before < -0.1 && after < -0.1)) ++count;
        }
    return count;
}

TEST(ThoroughSearch, NoSpikeOnTheFrequencySweepWhereTheNineRunsHaveOne) {
    EXPECT_GT(spikes(Search::exact), 0);
    EXPECT_EQ(spikes(Search::thorough), 0);
}

// The trial behind the search's choices, run by hand (--gtest_also_run_disabled_tests, in a
// release build: a few seconds there): 300 problems spread over both cores and criteria, Pg from 1
// to 1e5, F from 50 to 1e5 and boxes from narrow to wide, each against pattern searches from 500
// starts. TRAFO_TRIAL_OUT names a file that gets one line per problem (the criteria found, to 17
// digits), so that two builds' searches can be compared problem by problem.
TEST(ThoroughSearch, DISABLED_TrialOf300Problems) {
    std::FILE* out = nullptr;
    if (const char* name = std::getenv("TRAFO_TRIAL_OUT")) out = std::fopen(name, "w");
    std::uint64_t seed = 12345;
    const auto uniform = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(seed >> 11) / 9007199254740992.0;
    };
    int refused = 0, short_of_reference = 0, better = 0;
    for (int i = 0; i < 300; ++i) {
        char pg[32], f[32], bounds[10][32];
        // Written without an exponent and cut to the eight characters an input field holds (a
        // field would cut 1.234e+04 to 1.234e+0, which is 1.234).
        std::snprintf(pg, sizeof pg, "%.4f", std::pow(10.0, 5 * uniform()));
        std::snprintf(f, sizeof f, "%.4f", 50 * std::pow(2000.0, uniform()));
        for (char* text : {pg, f}) text[std::min<std::size_t>(std::strlen(text), 8)] = '\0';
        // Each bound between the narrow box's and the wide one's, geometrically.
        const double width = uniform();
        for (int k = 0; k < 10; ++k)
            std::snprintf(bounds[k], sizeof bounds[k], "%.3g",
                          std::atof(kBoxes[1][k]) *
                              std::pow(std::atof(kBoxes[2][k]) / std::atof(kBoxes[1][k]), width));
        const Problem p{static_cast<std::uint8_t>(i % 2), static_cast<std::uint8_t>(i / 2 % 2), pg,
                        f, 0};
        const auto run = [&](Search search, CalcReport& report) {
            Unit1::reset_state();
            Unit1::state.F1 = p.core;
            Unit1::state.F2 = p.criterion;
            Texts t = texts_of(p);
            for (int k = 1; k <= 10; ++k) t.bound[k] = bounds[k - 1];
            trafo::CalcControl control;
            control.search = search;
            return trafo::Equals(t.par, t.bound, t.res, &report, control);
        };
        const std::string name = "problem " + std::to_string(i) + ": core " + char('0' + p.core) +
                                 " criterion " + char('0' + p.criterion) + " Pg " + pg + " F " + f +
                                 " width " + std::to_string(width);
        CalcReport exact, thorough;
        const bool exact_within = run(Search::exact, exact).ok() && !exact.temperature.exceeded;
        if (!run(Search::thorough, thorough).ok()) {
            EXPECT_FALSE(exact_within) << name;
            ++refused;
            if (out) std::fprintf(out, "%d refused\n", i);
            continue;
        }
        const double reference = reference_criterion(500), found = criterion_of(thorough);
        EXPECT_LE(thorough.temperature.at_optimum, thorough.temperature.allowed) << name;
        if (exact_within) {
            EXPECT_LE(found, criterion_of(exact)) << name;
            if (found < criterion_of(exact) * 0.999) ++better;
        }
        if (!(found <= reference * 1.001)) ++short_of_reference;
        EXPECT_LE(found, reference * 1.001) << name << " reference " << reference;
        if (out)
            std::fprintf(out, "%d %.17g %.17g %ld\n", i, found, reference, thorough.evaluations);
    }
    if (out) std::fclose(out);
    std::printf("refused %d, short of the reference %d, better than the nine runs %d\n", refused,
                short_of_reference, better);
}

}  // namespace
