// The calculation run end to end: the induction-range test at the material limits, Equals on the
// default texts for both core types and criteria against reference results, and every refusal,
// each of which must leave Res and the module's numbers as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_design.h"
#include "model/Unit1.h"
#include "run/MyProc2.h"
#include "run/calculation.h"
#include "run/defaults.h"
#include "run/records.h"
#include "text/utf8.h"

namespace {

using trafo::TMyBound;
using trafo::TPar;
using trafo::TRes;

using run_tests::Defaults;

std::string joined(const TRes& res) {
    std::string s;
    for (int k = 1; k <= 18; ++k) s += (k > 1 ? " " : "") + res[k].str();
    return s;
}

TEST(Defaults, TextsOfTheDefaultValues) {
    Defaults d;
    std::vector<std::string> par, bound;
    for (int i = 1; i <= 18; ++i) par.push_back(d.par[i].str());
    for (int k = 1; k <= 10; ++k) bound.push_back(d.bound[k].str());
    EXPECT_EQ(par, (std::vector<std::string>{"0.250", "0.650", "1.110", "1", "1270", "0.50", "2",
                                             "11000", "13000", "1.400", "1.400", "8.600", "1000",
                                             "0.850", "0.00117", "8.800", "54.400", "12000"}));
    EXPECT_EQ(bound, (std::vector<std::string>{"0.10", "0.50", "0.10", "7", "1", "3", "1", "4", "1",
                                               "3"}));
    // Only an empty first field brings the defaults back; other fields are left alone.
    d.par[2] = "";
    d.par[5] = "99";
    trafo::fill_default_params(d.par);
    EXPECT_EQ(d.par[2].str(), "");
    d.par[1] = "";
    trafo::fill_default_params(d.par);
    EXPECT_EQ(d.par[5].str(), "1270");
    EXPECT_EQ(d.par[2].str(), "0.650");
}

TEST(InductionTest, MaterialLimitsPassAndJustAboveFails) {
    struct {
        std::uint8_t material;
        const char* upper;
        bool refused;
    } cases[] = {{0, "0.5", false},   {0, "0.51", true}, {1, "1.2", false},
                 {1, "1.21", true},   {2, "0.3", false}, {2, "0.31", true},
                 {2, "0.300", false}, {0, "abc", false}};  // not a number: left for the calculation
                                                           // to refuse
    for (const auto& c : cases) {
        Unit1::state.F3 = c.material;
        TMyBound b;
        b.Boundl(1) = "9";  // the lower bound plays no part
        b.Boundr(1) = c.upper;
        EXPECT_EQ(trafo::Test(b), c.refused) << int(c.material) << " " << c.upper;
    }
    Unit1::state.F3 = 0;
}

struct Reference {
    std::uint8_t f1, f2;
    const char* results;
    int chosen_run;
    long evaluations;
    const char* at_bound;  // B, j, X, Y, Z: l lower, u upper, - inside
};

char position_letter(trafo::CalcReport::Position p) {
    using P = trafo::CalcReport::Position;
    return p == P::lower ? 'l' : p == P::upper ? 'u' : '-';
}

class EqualsReference : public testing::TestWithParam<Reference> {};

TEST_P(EqualsReference, DefaultsGiveTheReferenceResults) {
    const Reference& r = GetParam();
    Unit1::reset_state();
    Unit1::state.F1 = r.f1;
    Unit1::state.F2 = r.f2;
    Defaults d;
    trafo::CalcReport report;
    const trafo::Status st = trafo::Equals(d.par, d.bound, d.res, &report);
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_EQ(joined(d.res), r.results);
    EXPECT_EQ(report.chosen_run, r.chosen_run);
    EXPECT_EQ(report.evaluations, r.evaluations);
    // The efficiency is left in percent in the module as well.
    EXPECT_GT(Unit1::state.kpd, 99);

    // The report holds what Res shows, and each value is the number behind its text.
    for (int k = 1; k <= 18; ++k) {
        const trafo::CalcReport::Number& result = report.results[k - 1];
        EXPECT_EQ(result.text, d.res[k].str()) << "Res" << k;
        EXPECT_EQ(text::TruncateChars(MyProc2::PStr(Unit1::Real::nearest(result.value)),
                                      d.res[k].max_length()),
                  result.text)
            << "Res" << k << " value " << result.value;
    }
    std::string at_bound;
    for (auto p : report.at_bound) at_bound += position_letter(p);
    EXPECT_EQ(at_bound, r.at_bound);
    // Every default optimum sits on the allowed temperature rise, not above it.
    EXPECT_TRUE(report.temperature.limit_active);
    EXPECT_FALSE(report.temperature.exceeded);
    EXPECT_EQ(report.temperature.allowed, Unit1::Real::nearest(54.4L).value());
    EXPECT_EQ(report.options.F1, r.f1);
    EXPECT_EQ(report.options.F2, r.f2);
    EXPECT_EQ(report.inputs[14].text, "0.00117");
    EXPECT_EQ(report.inputs[14].value, Unit1::Real::nearest(0.00117L).value());
    EXPECT_EQ(report.bounds[1].upper.text, "7");
    EXPECT_EQ(report.bounds[1].lower.value, Unit1::Real::nearest(0.1L).value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EqualsReference,
    testing::Values(
        Reference{0, 0,
                  "0.50 3.930 1.400 3.567 1.400 54.400 0.0000327 0.0000921 0.0120 0.0429 "
                  "0.0168 99.130 0.000515 7.103 3.949 0.180 0.101 0.258",
                  7, 3710, "u----"},
        Reference{0, 1,
                  "0.50 4.620 1 3.842 1 54.400 0.0000334 0.0000843 0.0134 0.0515 0.0134 "
                  "99.065 0.000690 8.224 3.655 0.185 0.0679 0.298",
                  8, 3172, "u-l-l"},
        Reference{1, 0,
                  "0.50 6.685 3 1 1.200 54.400 0.00000923 0.0000237 0.0105 0.0105 0.0315 "
                  "99.655 0.000110 2.236 2.148 0.132 0.0201 0.0812",
                  1, 2636, "u-ul-"},
        Reference{1, 1,
                  "0.50 6.685 3 1 1.200 54.400 0.00000923 0.0000237 0.0105 0.0105 0.0315 "
                  "99.655 0.000110 2.236 2.148 0.132 0.0201 0.0812",
                  1, 2636, "u-ul-"}),
    [](const testing::TestParamInfo<Reference>& i) {
        return std::string(i.param.f1 ? "toroidal" : "shell") + (i.param.f2 ? "_volume" : "_mass");
    });

TEST(Equals, ToroidalResultsIgnoreTheRangeOfZ) {
    Unit1::reset_state();
    Unit1::state.F1 = 1;
    Defaults a, b;
    b.bound.Boundl(5) = "1.5";
    b.bound.Boundr(5) = "2.5";
    ASSERT_TRUE(trafo::Equals(a.par, a.bound, a.res).ok());
    ASSERT_TRUE(trafo::Equals(b.par, b.bound, b.res).ok());
    for (int k = 1; k <= 18; ++k) {
        if (k != 5) {
            EXPECT_EQ(a.res[k].str(), b.res[k].str()) << "Res" << k;
        }
    }
    Unit1::state.F1 = 0;
}

TEST(Equals, EqualBoundsFixTheirVariable) {
    Unit1::reset_state();
    Defaults d;
    d.bound.Boundl(1) = "0.3";
    d.bound.Boundr(1) = "0.300";  // the same number, typed otherwise
    d.bound.Boundl(5) = "2";
    d.bound.Boundr(5) = "2";
    trafo::CalcReport report;
    const trafo::Status st = trafo::Equals(d.par, d.bound, d.res, &report);
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_EQ(d.res[1].str(), "0.300");
    EXPECT_EQ(d.res[5].str(), "2");
    EXPECT_EQ(report.at_bound[0], trafo::CalcReport::Position::lower);
}

// An evaluation limit refuses only past it, inside a run as well as between runs, and then
// changes nothing; within it the calculation is the unlimited one.
TEST(Equals, EvaluationLimitRefusesOnlyPastIt) {
    Unit1::reset_state();
    Defaults unlimited;
    trafo::CalcReport full;
    ASSERT_TRUE(trafo::Equals(unlimited.par, unlimited.bound, unlimited.res, &full).ok());
    ASSERT_EQ(full.evaluations, 3710);
    const struct {
        const char* name;
        long limit;
        bool ok;
    } cases[] = {
        {"exactly what the nine runs need", 3710, true},
        {"one fewer: stops in the last run", 3709, false},
        {"stops inside the first run", 10, false},
    };
    for (const auto& c : cases) {
        Defaults d;
        trafo::CalcReport report;
        const Unit1::State state = Unit1::state;
        trafo::CalcControl limit;
        limit.max_evaluations = c.limit;
        const trafo::Status st = trafo::Equals(d.par, d.bound, d.res, &report, limit);
        ASSERT_EQ(st.ok(), c.ok) << c.name << ": " << st.message();
        if (c.ok) {
            EXPECT_EQ(joined(d.res), joined(unlimited.res)) << c.name;
            EXPECT_EQ(report.chosen_run, full.chosen_run) << c.name;
            EXPECT_EQ(report.evaluations, full.evaluations) << c.name;
            continue;
        }
        EXPECT_NE(st.message().find(std::to_string(c.limit) + " вычислений"), std::string::npos)
            << st.message();
        EXPECT_EQ(report.evaluations, c.limit) << c.name;
        EXPECT_EQ(d.res, TRes()) << c.name;
        EXPECT_TRUE(Unit1::state == state) << c.name;
    }
}

// The progress hook hears of every few evaluations, with the run they are in, changes nothing
// when it lets the calculation go on, and stops it, changing nothing, when it says so.
TEST(Equals, ProgressHookSeesTheRunsAndCanStop) {
    Unit1::reset_state();
    Defaults unlimited;
    ASSERT_TRUE(trafo::Equals(unlimited.par, unlimited.bound, unlimited.res).ok());
    const Unit1::State state = Unit1::state;

    std::vector<trafo::CalcProgress> heard;
    trafo::CalcControl listen;
    listen.progress_interval = 500;
    listen.progress = [&](const trafo::CalcProgress& p) {
        heard.push_back(p);
        return true;
    };
    Defaults d;
    ASSERT_TRUE(trafo::Equals(d.par, d.bound, d.res, nullptr, listen).ok());
    EXPECT_EQ(joined(d.res), joined(unlimited.res));
    ASSERT_EQ(heard.size(), 7u);  // 3710 evaluations: at 500, 1000, ..., 3500
    for (std::size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ(heard[i].evaluations, static_cast<long>(500 * (i + 1)));
    EXPECT_EQ(heard.front().run, 1);
    EXPECT_EQ(heard.back().run, 9);

    Unit1::state = state;
    trafo::CalcControl stop = listen;
    stop.progress = [](const trafo::CalcProgress& p) { return p.evaluations < 2000; };
    Defaults s;
    trafo::CalcReport report;
    const trafo::Status st = trafo::Equals(s.par, s.bound, s.res, &report, stop);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.message(), "Расчет прерван.");
    EXPECT_EQ(report.evaluations, 2000);
    EXPECT_EQ(s.res, TRes());
    EXPECT_TRUE(Unit1::state == state);
}

// A tiny power with enormous core losses gives a finite efficiency whose percent overflows: that
// is refused like any other overflow, not shown as -INF.
TEST(Equals, EfficiencyThatOverflowsInPercentIsRefused) {
    Unit1::reset_state();
    Defaults d;
    d.par[5] = "1e-6";   // power
    d.par[14] = "3e36";  // specific core loss
    d.par[15] = "1e35";  // heat transfer, which keeps the temperature rise and its penalty small
    const trafo::Status st = trafo::Equals(d.par, d.bound, d.res);
    EXPECT_FALSE(st.ok()) << "Res12 " << d.res[12].str();
    EXPECT_NE(st.message().find("пределы"), std::string::npos) << st.message();
    EXPECT_EQ(d.res, TRes());
    EXPECT_EQ(Unit1::real_faults, 0u);
    EXPECT_EQ(Unit1::state.kpd.value(), 0);
}

// With each lower bound equal to its upper bound all nine runs start, and stay, at one point, so
// their criteria tie: the first run is kept, as an equal value is never an improvement.
TEST(Equals, OfRunsWithEqualCriteriaTheEarliestIsKept) {
    const char* point[5] = {"0.5", "3.93", "1.4", "3.567", "1.4"};
    for (const std::uint8_t criterion : {0, 1}) {
        Unit1::reset_state();
        Unit1::state.F2 = criterion;
        Defaults d;
        for (int k = 1; k <= 5; ++k) d.bound.Boundl(k) = d.bound.Boundr(k) = point[k - 1];
        trafo::CalcReport report;
        ASSERT_TRUE(trafo::Equals(d.par, d.bound, d.res, &report).ok());
        for (const trafo::CalcReport::Run& run : report.runs)
            EXPECT_TRUE(run.criterion == report.runs[0].criterion) << "the runs do not tie";
        EXPECT_EQ(report.chosen_run, 1) << "criterion " << int(criterion);
        EXPECT_EQ(d.res[2].str(), "3.930");
    }
    Unit1::reset_state();
}

struct Refusal {
    const char* name;
    std::uint8_t f1;
    bool bound;  // the field is in MyBound rather than Par
    int field;
    const char* text;
    const char* message_part;  // something the message must say
    int named;                 // the field it refers back to, in the same record; 0 for none
};

class EqualsRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(EqualsRefuses, NamesTheFieldAndChangesNothing) {
    const Refusal& r = GetParam();
    Unit1::reset_state();
    // A calculation that succeeded first, so there is something to keep.
    Defaults d;
    ASSERT_TRUE(trafo::Equals(d.par, d.bound, d.res).ok());
    const TRes before = d.res;
    const Unit1::State saved = Unit1::state;

    Unit1::state.F1 = r.f1;
    (r.bound ? d.bound[r.field] : d.par[r.field]) = r.text;
    trafo::FieldRef refused{trafo::FieldRef::Record::par, 99};
    const trafo::Status st = trafo::Equals(d.par, d.bound, d.res, nullptr, {}, &refused);
    Unit1::state.F1 = 0;
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find(r.message_part), std::string::npos) << st.message();
    using Record = trafo::FieldRef::Record;
    const trafo::FieldRef named =
        r.named == 0 ? trafo::FieldRef{}
                     : trafo::FieldRef{r.bound ? Record::bound : Record::par, r.named};
    EXPECT_EQ(refused, named) << "refers to field " << refused.index;
    EXPECT_EQ(d.res, before);
    EXPECT_TRUE(Unit1::state == saved) << "the module's numbers changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EqualsRefuses,
    testing::Values(Refusal{"decimal_comma", 0, false, 6, "0,5", "«0.5»", 6},
                    Refusal{"names_the_label", 0, false, 6, "0,5", "«Базовая индукция B1=»", 6},
                    Refusal{"empty_field", 0, false, 3, "", "не заполнено", 3},
                    Refusal{"letters", 0, false, 5, "abc", "«abc»", 5},
                    Refusal{"trailing_blank", 0, false, 5, "1270 ", "«1270 »", 5},
                    Refusal{"too_large", 0, false, 5, "1e39", "слишком велико", 5},
                    // not read as 0, which would be refused as «записано 0»
                    Refusal{"too_small", 0, false, 5, "1e-39", "«1e-39» в поле", 5},
                    Refusal{"bound_too_small", 0, true, 3, "-1e-300", "слишком близко к нулю", 3},
                    Refusal{"zero_power", 0, false, 5, "0", "больше нуля", 5},
                    Refusal{"negative_heat_transfer", 0, false, 15, "-1", "больше нуля", 15},
                    Refusal{"quotes_the_text_as_typed", 0, false, 15, "-0.25",
                            "больше нуля, а записано «-0.25».", 15},
                    Refusal{"bound_quotes_the_text_as_typed", 0, true, 8, "-0.5",
                            "больше нуля, а записано «-0.5».", 8},
                    Refusal{"equal_frequencies", 0, false, 9, "11000", "совпадают", 8},
                    Refusal{"toroidal_full_window", 1, false, 1, "1", "меньше 1", 1},
                    Refusal{"bound_not_a_number", 0, true, 4, "7x", "плотности тока: до", 4},
                    Refusal{"bound_not_positive", 0, true, 5, "0", "размер Х: от", 5},
                    Refusal{"upper_bound_not_positive", 0, true, 4, "-1", "плотности тока: до", 4},
                    Refusal{"fifth_lower_bound_not_positive", 0, true, 9, "0", "размер Z: от", 9},
                    Refusal{"fifth_upper_bound_not_positive", 0, true, 10, "-1", "размер Z: до",
                            10},
                    Refusal{"B_bounds_reversed", 0, true, 1, "0.6",
                            "диапазона поиска B в поле «Диапозон поиска оптимальной индукции: "
                            "от» больше верхней в поле «Диапозон поиска оптимальной индукции: "
                            "до»",
                            1},
                    Refusal{"Z_bounds_reversed", 0, true, 10, "0.999",
                            "диапазона поиска Z в поле «размер Z: от» больше верхней в поле "
                            "«размер Z: до»",
                            9},
                    Refusal{"overflow_in_the_model", 0, false, 14, "1e38", "пределы", 0}),
    [](const testing::TestParamInfo<Refusal>& i) { return i.param.name; });

}  // namespace
