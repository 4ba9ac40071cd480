// Sweep axes, the texts of their points, grid order, shards, CSV quoting, and what the plot takes
// of a point.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/i18n.h"
#include "run/defaults.h"
#include "tools/runner.h"
#include "tools/settings.h"
#include "tools/sweep.h"
#include "tools/sweep_plot.h"

namespace {

// The library's messages in their English form, as the batch command shows them in an English
// locale (the translator in force otherwise is the built-in Russian one).
[[maybe_unused]] const bool kEnglish = (base::set_translator({nullptr, nullptr}), true);

using trafo::sweep::Axis;
using trafo::sweep::Grid;
using trafo::sweep::Shard;
using trafo::sweep::Target;

// Parses a definition the test expects to be accepted and returns the text of each of its points
// in order. The check is a non-fatal EXPECT because gtest's ASSERT macros need a function
// returning void, so after a refusal the loop still runs over whatever the axis holds.
std::vector<std::string> texts(const char* definition) {
    Axis a;
    const trafo::Status st = trafo::sweep::parse_axis(definition, a);
    EXPECT_TRUE(st.ok()) << st.message();
    std::vector<std::string> all;
    for (std::size_t i = 0; i < a.size(); ++i) all.push_back(a.text(i));
    return all;
}

TEST(SweepAxis, PointsOfRangesListsAndOptions) {
    EXPECT_EQ(texts("F=1000:3000:3"), (std::vector<std::string>{"1000", "2000", "3000"}));
    // FROM may lie above TO; the points then descend, and the order given is the order kept.
    EXPECT_EQ(texts("F=3000:1000:3"), (std::vector<std::string>{"3000", "2000", "1000"}));
    // Three log points make two equal steps in ratio: 5000 / 50 = 100, so each step multiplies by
    // 10.
    EXPECT_EQ(texts("F=50:5000:3:log"), (std::vector<std::string>{"50", "500", "5000"}));
    EXPECT_EQ(texts("t=40,50,60"), (std::vector<std::string>{"40", "50", "60"}));
    // A COUNT of 1 is the smallest accepted, here with both ends equal, and gives one point.
    EXPECT_EQ(texts("B.hi=0.4:0.4:1"), (std::vector<std::string>{"0.4"}));
    EXPECT_EQ(texts("core=shell,toroidal"), (std::vector<std::string>{"shell", "toroidal"}));

    const std::vector<std::string> log = texts("F=50:100000:30:log");
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_EQ(log.size(), 30u);
    EXPECT_EQ(log.front(), "50");
    EXPECT_EQ(log.back(), "100000");
    // Thirty points have 29 steps between them, and 100000 / 50 = 2000, so neighbouring logarithms
    // should differ by ln(2000) / 29, about 0.262. The tolerance is there because the texts are
    // rounded decimals, not the exact geometric values.
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_NEAR(std::log(std::stod(log[i]) / std::stod(log[i - 1])), std::log(2000.0) / 29,
                    1e-4)
            << log[i];

    // One axis is parsed into again and again, so each call has to replace what the last one left.
    // The index counts within the array that the target names: bound 10 and par 11 belong to
    // different arrays, and an index means nothing without its target.
    Axis a;
    ASSERT_TRUE(trafo::sweep::parse_axis("Z.hi=1:2:2", a).ok());
    EXPECT_EQ(a.target, Target::bound);
    EXPECT_EQ(a.index, 10);
    ASSERT_TRUE(trafo::sweep::parse_axis("GMK=1:2:2", a).ok());
    EXPECT_EQ(a.target, Target::par);
    EXPECT_EQ(a.index, 11);
    ASSERT_TRUE(trafo::sweep::parse_axis("material=steel,ferrite", a).ok());
    EXPECT_EQ(a.target, Target::material);
    EXPECT_FALSE(a.log);
}

// One refused definition. The name becomes the suffix of the generated test's name, so it must be
// unique in the table and hold only letters, digits and underscores.
struct BadDefinition {
    const char* name;
    const char* definition;
    // A substring of the message, not the whole of it, so a case pins only the words that tell its
    // fault from the others.
    const char* message_part;
};

class SweepAxisRefuses : public testing::TestWithParam<BadDefinition> {};

// The status must be a refusal before its message is worth searching; a message that lacks the
// expected part is printed whole.
TEST_P(SweepAxisRefuses, NamingTheFault) {
    Axis a;
    const trafo::Status st = trafo::sweep::parse_axis(GetParam().definition, a);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find(GetParam().message_part), std::string::npos) << st.message();
}

// The parts are English, so the cases depend on the translator set at the top. Several cases stand
// close together on purpose: a COUNT of 0 is a whole number but too small, while -3 is not taken
// as one; 1000001 is one past the limit, while twenty nines do not fit in 64 bits and must still
// be reported as too many points, not wrap round to a small count.
INSTANTIATE_TEST_SUITE_P(
    Definitions, SweepAxisRefuses,
    testing::Values(
        BadDefinition{"unknown_name", "Q=1:2:3", "unknown NAME \"Q\""},
        BadDefinition{"case_matters", "f=1:2:3", "unknown NAME \"f\""},
        BadDefinition{"no_equals", "F", "expected NAME="},
        BadDefinition{"count_zero", "F=1:2:0", "COUNT must be at least 1"},
        BadDefinition{"count_negative", "F=1:2:-3", "COUNT \"-3\" is not a whole number"},
        BadDefinition{"count_fraction", "F=1:2:2.5", "COUNT \"2.5\" is not a whole number"},
        BadDefinition{"from_not_a_number", "F=abc:2:3", "FROM \"abc\" is not a number"},
        BadDefinition{"to_decimal_comma", "F=1:2,5:3", "TO \"2,5\" is not a number"},
        BadDefinition{"log_of_zero", "F=0:100:3:log", "above zero"},
        BadDefinition{"log_negative_end", "F=10:-1:3:log", "above zero"},
        BadDefinition{"unknown_suffix", "F=1:2:3:lin", "only \"log\""},
        BadDefinition{"too_many_parts", "F=1:2:3:log:x", "expected FROM:TO:COUNT"},
        BadDefinition{"too_many_points", "F=1:2:1000001", "more than 1000000 points"},
        BadDefinition{"list_item", "t=40,,60", "\"\" is not a number"},
        BadDefinition{"above_the_reals", "t=40,1.8e38", "\"1.8e38\" is too large for a field"},
        BadDefinition{"above_long_double", "F=1e5000:2:3", "FROM \"1e5000\" is too large"},
        BadDefinition{"to_too_large", "F=1:1e400:3", "TO \"1e400\" is too large for a field"},
        BadDefinition{"count_overflows", "F=1:2:99999999999999999999", "more than 1000000"},
        BadDefinition{"unknown_word", "core=ring", "unknown core \"ring\""},
        BadDefinition{"option_range", "criterion=1:2:3", "list of words"}),
    [](const auto& p) { return std::string(p.param.name); });

// Gives the grid tests a parsed axis inside an expression; like the helper above, it reports a
// refusal but still returns the axis.
Axis axis(const char* definition) {
    Axis a;
    EXPECT_TRUE(trafo::sweep::parse_axis(definition, a).ok());
    return a;
}

TEST(SweepGrid, FirstAxisVariesSlowest) {
    Grid g;
    ASSERT_TRUE(Grid::Make({axis("F=1000:2000:2"), axis("t=40,50,60")}, g).ok());
    ASSERT_EQ(g.size(), 6u);
    std::vector<std::vector<std::size_t>> order;
    // The last axis turns fastest, as digits do: with three values of t, point 4 is 4 / 3 = 1 for
    // F and 4 % 3 = 1 for t, hence {1, 1}.
    for (std::size_t i = 0; i < g.size(); ++i) order.push_back(g.coordinates(i));
    EXPECT_EQ(order, (std::vector<std::vector<std::size_t>>{
                         {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
}

TEST(SweepGrid, RefusesTooManyPointsAndAFieldSweptTwice) {
    Grid g;
    // Each axis is within the limit alone; the product 1000 * 1001 = 1001000 is not. The pair
    // below gives exactly 1000000, which is still allowed.
    const trafo::Status big = Grid::Make({axis("F=1:2:1000"), axis("t=1:2:1001")}, g);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.message().find("more than 1000000 points"), std::string::npos);
    EXPECT_TRUE(Grid::Make({axis("F=1:2:1000"), axis("t=1:2:1000")}, g).ok());
    EXPECT_FALSE(Grid::Make({axis("F=1:2:2"), axis("F=3:4:2")}, g).ok());
    // An option counts as a field too, even when the two axes name different words.
    EXPECT_FALSE(Grid::Make({axis("core=shell"), axis("core=toroidal")}, g).ok());
    // The lower and upper bound of one variable are separate fields, so both may be swept
    // together.
    EXPECT_TRUE(Grid::Make({axis("B.lo=0.1:0.2:2"), axis("B.hi=0.3:0.4:2")}, g).ok());
}

// The grid's definitions are refused before any axis makes its points: a field swept twice is
// named as such, whatever the points would number.
TEST(SweepGrid, DefinitionsAreCheckedBeforeTheirPointsAreMade) {
    Grid g;
    // The product of these counts is far over the limit as well, but the repeated F has to be the
    // fault reported.
    const trafo::Status twice = Grid::Parse({"F=1:2:1000000", "t=1,2", "F=1:2:1000000"}, g);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.message(), "--sweep F: swept twice");
    // The first two axes alone would make 10^12 points, yet the unknown name in the third is what
    // the message must give: every definition is read before the size is judged.
    const trafo::Status big = Grid::Parse({"F=1:2:1000000", "t=1:2:1000000", "Q=1"}, g);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.message().find("unknown NAME \"Q\""), std::string::npos) << big.message();
    // Here the definitions are all good, so the size is reached: 1000000 * 2 is over the limit
    // although neither axis is.
    const trafo::Status size = Grid::Parse({"F=1:2:1000000", "t=1:2:2"}, g);
    ASSERT_FALSE(size.ok());
    EXPECT_NE(size.message().find("more than 1000000 points"), std::string::npos);
    ASSERT_TRUE(Grid::Parse({"F=1000:2000:2", "core=shell,toroidal"}, g).ok());
    EXPECT_EQ(g.size(), 4u);
    EXPECT_EQ(g.axes()[0].text(0), "1000");
    EXPECT_EQ(g.axes()[0].text(1), "2000");
    EXPECT_EQ(g.axes()[1].target, Target::core);
}

TEST(Setting, TypesItsTextOverTheFieldOrChoosesTheOption) {
    trafo::sweep::Base design;
    std::vector<trafo::sweep::Setting> settings;
    // The mix covers inputs, a bound and an option, a value the calculation itself will refuse,
    // and a text with a leading space and an exponent.
    for (const char* d : {"F=400", "B.hi=0.7", "Ko=-1", "criterion=volume", "t= 5E1"}) {
        trafo::sweep::Setting s;
        const trafo::Status st = trafo::sweep::parse_setting(d, s);
        ASSERT_TRUE(st.ok()) << d << ": " << st.message();
        settings.push_back(s);
    }
    ASSERT_TRUE(trafo::sweep::apply_settings(settings, design).ok());
    EXPECT_EQ(design.par[18].str(), "400");
    EXPECT_EQ(design.bound[2].str(), "0.7");
    EXPECT_EQ(design.par[1].str(), "-1");     // the calculation refuses it, naming the field
    EXPECT_EQ(design.par[17].str(), " 5E1");  // as typed
    // The word of an option ends as a number in the options, not as text in the par or bound
    // arrays.
    EXPECT_EQ(design.options.F2, 1);
    EXPECT_EQ(design.options.F1, 0);

    // Repeats the B.hi setting with another text: the fault is naming the field twice, whether or
    // not the values agree.
    settings.push_back(settings[1]);
    settings.back().text = "0.8";
    const trafo::Status twice = trafo::sweep::apply_settings(settings, design);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.message(), "--set B.hi: set twice");
}

TEST(Setting, RefusesWhatNoFieldTakes) {
    const struct {
        const char* definition;
        const char* says;
    } cases[] = {
        {"F", "expected NAME=TEXT"},
        {"=5", "expected NAME=TEXT"},
        {"Q=5", "unknown NAME \"Q\""},
        {"F=123456789", "more than 8 characters"},
        {"Z.lo=0.0000001", "more than 8 characters"},
        {"core=ring", "unknown core \"ring\" (one of shell, toroidal)"},
        {"material=", "unknown material \"\""},
        {"Ko=abc", "--set Ko=abc: \"abc\" is not a number"},
        {"t=", "--set t=: \"\" is not a number"},
        {"B.lo=0,2", "\"0,2\" is not a number"},
        {"F=1e400", "\"1e400\" is too large for a field"},
        {"F=1e-39", "\"1e-39\" is too near zero for a field"},
    };
    // The ASSERT ends the test at the first definition wrongly accepted, so later cases are not
    // tried; the definition is printed to show which one it was.
    for (const auto& c : cases) {
        trafo::sweep::Setting s;
        const trafo::Status st = trafo::sweep::parse_setting(c.definition, s);
        ASSERT_FALSE(st.ok()) << c.definition;
        EXPECT_NE(st.message().find(c.says), std::string::npos) << st.message();
    }
    trafo::sweep::Setting s;
    // Eight Cyrillic letters take two bytes each in UTF-8. The limit of 8 counts characters, so
    // this text must pass the length check and fail only as a number; a count of bytes would
    // complain of its length instead.
    const trafo::Status eight =
        trafo::sweep::parse_setting("Pg=\u0416\u0416\u0416\u0416\u0416\u0416\u0416\u0416", s);
    EXPECT_NE(eight.message().find("is not a number"), std::string::npos)
        << "eight characters, sixteen bytes: " << eight.message();
}

TEST(SweepShard, SlicesPutTogetherAreTheWholeGrid) {
    // The totals include 0 and others smaller than the number of shards, where some slices must
    // come out empty and still join up.
    for (std::size_t total : {0u, 1u, 7u, 30u, 1000u})
        for (std::size_t n : {1u, 2u, 3u, 8u, 50u}) {
            std::size_t next = 0;
            for (std::size_t k = 1; k <= n; ++k) {
                // k runs from 1 to n, and the range is half-open: last is the first point of the
                // next shard.
                const auto [first, last] = Shard{k, n}.range(total);
                EXPECT_EQ(first, next) << total << " " << k << "/" << n;
                // Keeps the shards even: 7 points in 3 shards allow at most 7 / 3 + 1 = 3 points
                // in one.
                EXPECT_LE(last - first, total / n + 1);
                next = last;
            }
            EXPECT_EQ(next, total);
        }
    Shard s;
    EXPECT_TRUE(trafo::sweep::parse_shard("2/5", s).ok());
    EXPECT_EQ(s.k, 2u);
    EXPECT_EQ(s.n, 5u);
    // K must lie in 1..N, and both numbers must be there with nothing after them. The status is
    // all that is checked, not what a refusal leaves in s.
    for (const char* bad : {"0/3", "4/3", "1/0", "x/2", "2", "1/2/3", "-1/2", ""})
        EXPECT_FALSE(trafo::sweep::parse_shard(bad, s).ok()) << bad;
}

TEST(SweepCsv, QuotesOnlyWhereNeeded) {
    EXPECT_EQ(trafo::sweep::csv_field("0.258"), "0.258");
    EXPECT_EQ(trafo::sweep::csv_field(""), "");
    EXPECT_EQ(trafo::sweep::csv_field("a, b"), "\"a, b\"");
    // A quote inside the field is doubled and the whole field is wrapped in quotes, so two inner
    // quotes become four between the outer pair.
    EXPECT_EQ(trafo::sweep::csv_field("say \"no\""), "\"say \"\"no\"\"\"");
    EXPECT_EQ(trafo::sweep::csv_field("two\nlines"), "\"two\nlines\"");
}

// Rows that take uneven times still come out in grid order, every one once, for any number of
// workers, and each worker's thread-local state is its own.
TEST(SweepRunner, HandsRowsOnInGridOrderForAnyNumberOfWorkers) {
    // Runs the points from first up to but not including last, and returns the rows joined in the
    // order they were handed on.
    const auto rows = [](unsigned jobs, std::size_t first, std::size_t last) {
        std::string out;
        std::size_t progressed = 0;
        trafo::sweep::RunOptions o{first, last, jobs, [&](std::size_t done) { progressed = done; }};
        trafo::sweep::run_points(
            o,
            [](std::size_t i) {
                // The index is stored before the sleep and read after it. Were the variable
                // shared, another worker would overwrite it meanwhile and the row would carry the
                // wrong number.
                thread_local std::size_t mine = 0;
                mine = i;
                // Spreads the times so that later points often finish first: point 5 sleeps 295
                // microseconds, point 6 only 114. Rows handed on as they finish would come out of
                // order.
                std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 300));
                return trafo::sweep::Row{std::to_string(mine) + "\n", ""};
            },
            [&](const trafo::sweep::Row& row) {
                // Appends without a lock, which holds only while rows are handed on one at a time.
                out += row.text;
                return true;
            });
        // Progress counts the points done, not their index: 200 for the range 5 to 205, and 0 for
        // an empty range.
        EXPECT_EQ(progressed, last - first);
        return out;
    };
    std::string expected;
    for (std::size_t i = 5; i < 205; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(rows(1, 5, 205), expected);
    EXPECT_EQ(rows(8, 5, 205), expected);
    EXPECT_EQ(rows(3, 5, 5), "");
}

// An output that fails stops the run: no row after the refused one is handed on, and no point
// starts once it was refused, beyond those already begun.
TEST(SweepRunner, StopsAtTheFirstRowThatCannotBeHandedOn) {
    for (unsigned jobs : {1u, 4u}) {
        // Atomic because the workers count in parallel; the emitted list is a plain vector, since
        // rows are handed on one after another.
        std::atomic<std::size_t> computed{0};
        std::vector<std::size_t> emitted;
        const std::size_t done = trafo::sweep::run_points(
            {0, 100000, jobs, nullptr},
            [&](std::size_t i) {
                ++computed;
                return trafo::sweep::Row{std::to_string(i), ""};
            },
            [&](const trafo::sweep::Row& row) {
                emitted.push_back(std::stoul(row.text));
                // Accepts rows 0 to 8 and refuses the tenth, row 9, which is already in the list
                // by then. Hence 9 rows done but 10 emitted.
                return emitted.size() < 10;
            });
        EXPECT_EQ(done, 9u) << jobs;
        EXPECT_EQ(emitted.size(), 10u) << jobs;
        EXPECT_EQ(emitted.back(), 9u);
        // The pipeline holds at most four rows per worker.
        EXPECT_LE(computed.load(), 10u + 4 * jobs + jobs) << jobs;
    }
}

// More workers than the machine has cores are given, and TBB says nothing of it.
TEST(SweepRunner, TakesMoreWorkersThanCores) {
    // hardware_concurrency may return 0 when the number is unknown; three workers are then still
    // asked for.
    const unsigned jobs = std::thread::hardware_concurrency() + 3;
    std::mutex m;
    std::set<std::thread::id> threads;
    // Capturing has to start before the run, so that a warning printed while the workers are set
    // up is caught too.
    testing::internal::CaptureStderr();
    trafo::sweep::run_points(
        {0, 400, jobs, nullptr},
        [&](std::size_t i) {
            {
                // The lock has a block of its own and is released before the sleep; held through
                // it, the workers would take turns instead of overlapping.
                std::lock_guard<std::mutex> lock(m);
                threads.insert(std::this_thread::get_id());
            }
            // Keeps a worker busy long enough for others to take points; with instant work one
            // thread could finish them all.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return trafo::sweep::Row{std::to_string(i), ""};
        },
        [](const trafo::sweep::Row&) { return true; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // How many threads really join in is up to the scheduler, so only more than one and no more
    // than asked for is required.
    EXPECT_GT(threads.size(), 1u);
    EXPECT_LE(threads.size(), jobs);
}

// What the plot takes of a point is its report's: the variables, where they stand in their
// ranges, whether the rise exceeds the allowed one; a refused point keeps its place and its
// allowed rise.
TEST(SweepPlotPoint, TakesTheReportsMarks) {
    Axis axis;
    // Two extreme frequencies around an ordinary one, chosen so that the sweep meets designs on a
    // bound and a rise above the allowed one.
    ASSERT_TRUE(trafo::sweep::parse_axis("F=1e-10,12000,1e15", axis).ok());
    Grid grid;
    ASSERT_TRUE(Grid::Make({axis}, grid).ok());
    trafo::sweep::Base base;
    trafo::fill_default_params(base.par);
    trafo::fill_default_bounds(base.bound);
    // Gathered over all points and checked after the loop. Without them the comparisons could pass
    // with every mark false on both sides.
    bool some_on_bound = false, some_exceeded = false;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        const trafo::sweep::Point point = trafo::sweep::compute_point(grid, base, i, {});
        const trafo::pictures::SweepPoint p = trafo::sweep::plot_point(grid, base, point);
        EXPECT_EQ(p.value, std::stod(point.texts[0]));
        // Checked before refused points are skipped, because they too must carry the allowed rise.
        EXPECT_EQ(p.allowed_t, 54.4);
        // The plot's point has a result exactly when the calculation succeeded; the ASSERT guards
        // the dereferences below.
        ASSERT_EQ(p.result.has_value(), point.status.ok());
        if (!p.result) continue;
        const trafo::CalcReport& r = point.report;
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(p.result->variables[k], r.results[k].value);
            EXPECT_EQ(p.result->lower[k], r.bounds[k].lower.value);
            EXPECT_EQ(p.result->upper[k], r.bounds[k].upper.value);
            // The plot keeps one flag where the report has a position: anything other than inside
            // counts as on the bound, whichever end it is.
            EXPECT_EQ(p.result->on_bound[k], r.at_bound[k] != trafo::CalcReport::Position::inside);
            some_on_bound |= p.result->on_bound[k];
        }
        EXPECT_EQ(p.result->rise_exceeded, r.temperature.exceeded);
        some_exceeded |= p.result->rise_exceeded;
    }
    EXPECT_TRUE(some_on_bound);  // B at 0.5 T at 12 kHz
    EXPECT_TRUE(some_exceeded);  // no design keeps the rise at 1e15 Hz
}

}  // namespace
