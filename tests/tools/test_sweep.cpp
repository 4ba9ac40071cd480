// Sweep axes, the texts of their points, grid order, shards and CSV quoting.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "tools/runner.h"
#include "tools/sweep.h"

namespace {

using trafo::sweep::Axis;
using trafo::sweep::Grid;
using trafo::sweep::Shard;
using trafo::sweep::Target;

std::vector<std::string> texts(const char* definition) {
    Axis a;
    const trafo::Status st = trafo::sweep::parse_axis(definition, a);
    EXPECT_TRUE(st.ok()) << st.message();
    return a.texts;
}

TEST(SweepAxis, PointsOfRangesListsAndOptions) {
    EXPECT_EQ(texts("F=1000:3000:3"), (std::vector<std::string>{"1000", "2000", "3000"}));
    EXPECT_EQ(texts("F=3000:1000:3"), (std::vector<std::string>{"3000", "2000", "1000"}));
    EXPECT_EQ(texts("F=50:5000:3:log"), (std::vector<std::string>{"50", "500", "5000"}));
    EXPECT_EQ(texts("t=40,50,60"), (std::vector<std::string>{"40", "50", "60"}));
    EXPECT_EQ(texts("B.hi=0.4:0.4:1"), (std::vector<std::string>{"0.4"}));
    EXPECT_EQ(texts("core=shell,toroidal"), (std::vector<std::string>{"shell", "toroidal"}));

    const std::vector<std::string> log = texts("F=50:100000:30:log");
    ASSERT_EQ(log.size(), 30u);
    EXPECT_EQ(log.front(), "50");
    EXPECT_EQ(log.back(), "100000");
    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_NEAR(std::log(std::stod(log[i]) / std::stod(log[i - 1])), std::log(2000.0) / 29,
                    1e-4)
            << log[i];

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

struct BadDefinition {
    const char* name;
    const char* definition;
    const char* message_part;
};

class SweepAxisRefuses : public testing::TestWithParam<BadDefinition> {};

TEST_P(SweepAxisRefuses, NamingTheFault) {
    Axis a;
    const trafo::Status st = trafo::sweep::parse_axis(GetParam().definition, a);
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.message().find(GetParam().message_part), std::string::npos) << st.message();
}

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
        BadDefinition{"unknown_word", "core=ring", "unknown core \"ring\""},
        BadDefinition{"option_range", "criterion=1:2:3", "list of words"}),
    [](const auto& p) { return std::string(p.param.name); });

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
    for (std::size_t i = 0; i < g.size(); ++i) order.push_back(g.coordinates(i));
    EXPECT_EQ(order, (std::vector<std::vector<std::size_t>>{
                         {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
}

TEST(SweepGrid, RefusesTooManyPointsAndAFieldSweptTwice) {
    Grid g;
    const trafo::Status big = Grid::Make({axis("F=1:2:1000"), axis("t=1:2:1001")}, g);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.message().find("more than 1000000 points"), std::string::npos);
    EXPECT_TRUE(Grid::Make({axis("F=1:2:1000"), axis("t=1:2:1000")}, g).ok());
    EXPECT_FALSE(Grid::Make({axis("F=1:2:2"), axis("F=3:4:2")}, g).ok());
    EXPECT_FALSE(Grid::Make({axis("core=shell"), axis("core=toroidal")}, g).ok());
    EXPECT_TRUE(Grid::Make({axis("B.lo=0.1:0.2:2"), axis("B.hi=0.3:0.4:2")}, g).ok());
}

TEST(SweepShard, SlicesPutTogetherAreTheWholeGrid) {
    for (std::size_t total : {0u, 1u, 7u, 30u, 1000u})
        for (std::size_t n : {1u, 2u, 3u, 8u, 50u}) {
            std::size_t next = 0;
            for (std::size_t k = 1; k <= n; ++k) {
                const auto [first, last] = Shard{k, n}.range(total);
                EXPECT_EQ(first, next) << total << " " << k << "/" << n;
                EXPECT_LE(last - first, total / n + 1);
                next = last;
            }
            EXPECT_EQ(next, total);
        }
    Shard s;
    EXPECT_TRUE(trafo::sweep::parse_shard("2/5", s).ok());
    EXPECT_EQ(s.k, 2u);
    EXPECT_EQ(s.n, 5u);
    for (const char* bad : {"0/3", "4/3", "1/0", "x/2", "2", "1/2/3", "-1/2", ""})
        EXPECT_FALSE(trafo::sweep::parse_shard(bad, s).ok()) << bad;
}

TEST(SweepCsv, QuotesOnlyWhereNeeded) {
    EXPECT_EQ(trafo::sweep::csv_field("0.258"), "0.258");
    EXPECT_EQ(trafo::sweep::csv_field(""), "");
    EXPECT_EQ(trafo::sweep::csv_field("a, b"), "\"a, b\"");
    EXPECT_EQ(trafo::sweep::csv_field("say \"no\""), "\"say \"\"no\"\"\"");
    EXPECT_EQ(trafo::sweep::csv_field("two\nlines"), "\"two\nlines\"");
}

// Rows that take uneven times still come out in grid order, every one once, for any number of
// workers, and each worker's thread-local state is its own.
TEST(SweepRunner, HandsRowsOnInGridOrderForAnyNumberOfWorkers) {
    const auto rows = [](unsigned jobs, std::size_t first, std::size_t last) {
        std::string out;
        std::size_t progressed = 0;
        trafo::sweep::RunOptions o{first, last, jobs, [&](std::size_t done) { progressed = done; }};
        trafo::sweep::run_points(
            o,
            [](std::size_t i) {
                thread_local std::size_t mine = 0;
                mine = i;
                std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 300));
                return trafo::sweep::Row{std::to_string(mine) + "\n", ""};
            },
            [&](const trafo::sweep::Row& row) { out += row.text; });
        EXPECT_EQ(progressed, last - first);
        return out;
    };
    std::string expected;
    for (std::size_t i = 5; i < 205; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(rows(1, 5, 205), expected);
    EXPECT_EQ(rows(8, 5, 205), expected);
    EXPECT_EQ(rows(3, 5, 5), "");
}

}  // namespace
