// Rating a given core and ranking a catalogue through the run layer: the model's own results on
// the core's dimensions, the largest power, the refusals in the user's terms, and the order and
// penalties of a ranking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "default_design.h"
#include "model/Unit1.h"
#include "run/calculation.h"
#include "run/catalogue.h"

namespace {

using trafo::CalcReport;
using trafo::Catalogue;
using trafo::Core;
using trafo::Status;

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// The default problem, with the core type and criterion given.
struct Rating : run_tests::Defaults {
    explicit Rating(std::uint8_t core = 0, std::uint8_t criterion = 0) {
        Unit1::reset_state();
        trafo::set_options({core, criterion, 0});
    }
};

Core dims(const char* text, std::uint8_t type) {
    Core c;
    EXPECT_TRUE(trafo::parse_core_dimensions(text, type, c).ok()) << text;
    return c;
}

TEST(Rate, GivesTheModelsResultsOnTheCoresDimensionsAndItsLargestPower) {
    struct Case {
        const char* core;
        std::uint8_t type;
        bool stack_chosen;
    } const cases[] = {{"a=12,cok=16.8,h=16.8", 0, true},
                       {"a=14,cok=19.6,h=19.6,b=50.4", 0, false},
                       {"od=64,id=28,h=27", 1, false}};
    for (const Case& c : cases) {
        Rating d(c.type);
        const Core core = dims(c.core, c.type);
        CalcReport r;
        const Status st = trafo::Rate(d.par, d.bound, core, d.res, &r);
        ASSERT_TRUE(st.ok()) << c.core << ": " << st.message();
        ASSERT_TRUE(r.core.has_value()) << c.core;
        const auto mm = [&](int k) { return r.results[k - 1].value * 1000; };
        const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * b; };
        if (c.type == 0) {
            EXPECT_TRUE(same(mm(9), core.a_mm)) << c.core << " am " << mm(9);
            EXPECT_TRUE(same(mm(11), core.cok_mm)) << c.core << " cok";
            EXPECT_TRUE(same(r.results[4].value * mm(9), core.h_mm)) << c.core << " Z · am";
        } else {
            EXPECT_TRUE(same(mm(9), (core.od_mm - core.id_mm) / 2)) << c.core << " am";
            EXPECT_TRUE(same(mm(11), core.id_mm)) << c.core << " cok";
        }
        EXPECT_TRUE(same(mm(10), r.core->stack_mm)) << c.core << " bm";
        if (!c.stack_chosen) {
            // A given stack is reported as given, not as bm read back from the model's reals.
            EXPECT_EQ(r.core->stack_mm, c.type == 0 ? core.stacks_mm[0] : core.h_mm) << c.core;
        }
        EXPECT_EQ(r.core->stack_chosen, c.stack_chosen) << c.core;
        // The core fixes X and Z (and a given stack Y): they are not said to sit on a bound.
        for (int k : {2, 4}) {
            EXPECT_EQ(r.at_bound[k], CalcReport::Position::inside) << c.core << " variable " << k;
        }
        if (!c.stack_chosen) {
            EXPECT_EQ(r.at_bound[3], CalcReport::Position::inside) << c.core;
        }
        EXPECT_LE(r.results[5].value, r.temperature.allowed) << c.core;
        for (int k = 1; k <= 18; ++k) EXPECT_EQ(d.res[k].str(), r.results[k - 1].text) << c.core;

        // The largest power: a little more is refused, a little less is rated, at that stack.
        ASSERT_GE(r.core->max_power, 1270) << c.core;
        Core at_stack = core;
        if (c.type == 0) at_stack.stacks_mm = {r.core->stack_mm};
        const auto rated_at = [&](double power) {
            Rating e(c.type);
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", power);
            e.par[5] = text;
            return trafo::Rate(e.par, e.bound, at_stack, e.res).ok();
        };
        EXPECT_TRUE(rated_at(r.core->max_power * 0.999)) << c.core;
        EXPECT_FALSE(rated_at(r.core->max_power * 1.001)) << c.core;
    }
}

TEST(Rate, RefusesACoreThatCannotDoTheJobAndLeavesTheModuleAsItWas) {
    // held: how many bounds the message names as holding the rise up, which it does only for a
    // bound the user narrowed and on which the least rise sits.
    struct Case {
        const char* core;
        std::uint8_t type;
        std::vector<std::string> in_message;
        std::vector<std::pair<int, const char*>> bounds;  // MyBound fields set (1 B.lo ... 10 Z.hi)
        int held;
    } const cases[] = {
        {"a=11,cok=15.4,h=15.4,b=39.6",
         0,
         {"Сердечник «a=11,cok=15.4,h=15.4,b=39.6» не подходит", "перегрев 85.136 град",
          "(при B = 0.500 Тл)", "допустимого 54.400 град"},
         {},
         0},
        // A free stack: the least rise on the largest stack the bounds of Y allow.
        {"a=11,cok=15.4,h=15.4", 0, {"перегрев 72.093 град", "пакете 44 мм"}, {}, 0},
        {"a=5,cok=7,h=7", 0, {"мал для этой мощности", "на верхней границе B, 0.50 Тл"}, {}, 0},
        {"od=30,id=20,h=10",
         1,
         {"мал для этой мощности", "выше верхней границы j, 7 А/мм^2"},
         {},
         0},
        // A raised lower bound of j keeps B below the upper bound, and j sits on it.
        {"a=11,cok=15.4,h=15.4",
         0,
         {"перегрев 95.002 град",
          "выше допустимого 54.400 град. Его определяет нижняя граница j, "
          "поднятая до 6 А/мм^2 с 0.10 А/мм^2 по умолчанию: j здесь "
          "находится на ней."},
         {{3, "6"}},
         1},
        // The stack on a lowered upper bound of Y; then B on a lowered upper bound, the stack on
        // the default one of Y (not named).
        {"a=11,cok=15.4,h=15.4",
         0,
         {"пакете 33 мм", "верхняя граница Y, опущенная до 3 с 4 по умолчанию: пакет"},
         {{8, "3"}},
         1},
        {"a=12,cok=16.8,h=16.8",
         0,
         {"пакете 48 мм", "верхняя граница B, опущенная до 0.300 Тл с 0.50 Тл по умолчанию: B"},
         {{2, "0.3"}},
         1},
        // A given stack is not searched: it is not said to sit on a bound of Y.
        {"a=11,cok=15.4,h=15.4,b=39.6",
         0,
         {"верхняя граница B, опущенная до 0.40 Тл"},
         {{2, "0.4"}, {8, "3.6"}},
         1},
        // A bound the user widened is not what holds the rise, though the least rise sits on it.
        {"a=11,cok=15.4,h=15.4", 0, {"пакете 49.500 мм"}, {{8, "4.5"}}, 0},
        // A raised lower bound of j that the least rise does not reach is not named.
        {"a=11,cok=15.4,h=15.4,b=39.6", 0, {"перегрев"}, {{3, "0.2"}}, 0},
    };
    for (const Case& c : cases) {
        Rating d(c.type);
        for (const auto& [field, text] : c.bounds) d.bound[field] = text;
        Unit1::state.pr[5] = 77;
        d.res[1] = "kept";
        const Unit1::State before = Unit1::state;
        CalcReport r;
        r.evaluations = 5;
        const Status st = trafo::Rate(d.par, d.bound, dims(c.core, c.type), d.res, &r);
        ASSERT_FALSE(st.ok()) << c.core;
        for (const std::string& part : c.in_message)
            EXPECT_TRUE(contains(st.message(), part)) << c.core << ": " << st.message();
        int held = 0;
        for (std::size_t at = 0;
             (at = st.message().find("Его определяет", at)) != std::string::npos; ++at)
            ++held;
        EXPECT_EQ(held, c.held) << c.core << ": " << st.message();
        EXPECT_TRUE(Unit1::state == before) << c.core;
        EXPECT_EQ(d.res[1].str(), "kept") << c.core;
        EXPECT_EQ(r.evaluations, 5) << c.core;
    }
    // A text that cannot be calculated with names its field, as a calculation does.
    Rating d;
    d.par[5] = "x";
    trafo::FieldRef field;
    const Status st =
        trafo::Rate(d.par, d.bound, dims("a=12,cok=16.8,h=16.8", 0), d.res, nullptr, {}, &field);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(field.record, trafo::FieldRef::Record::par);
    EXPECT_EQ(field.index, 5);
    // A core of the other type.
    EXPECT_FALSE(trafo::Rate(d.par, d.bound, dims("od=64,id=28,h=27", 1), d.res).ok());
}

TEST(Rank, ListsTheCoresThatDoTheJobLightestFirstWithTheirPenalty) {
    Rating d;
    d.bound[5] = "2";  // X from 2: the continuous optimum sits on that bound
    Catalogue c;
    ASSERT_TRUE(trafo::parse_catalogue("name,a_mm,cok_mm,h_mm,b_mm\n"
                                       "small,5,7,7,\n"
                                       "wider,12,24,18,\n"
                                       "square,12,16.8,16.8,\n"
                                       "hot,11,15.4,15.4,39.6\n"
                                       "inside,11,22,16.5,\n",
                                       "c.csv", 0, c)
                    .ok());
    trafo::RankReport rank;
    const Unit1::State before = Unit1::state;
    const Status st = trafo::Rank(d.par, d.bound, c, rank);
    ASSERT_TRUE(st.ok()) << st.message();
    EXPECT_TRUE(Unit1::state == before);
    ASSERT_TRUE(rank.optimum.has_value());
    EXPECT_EQ(rank.catalogue, "c.csv");
    ASSERT_EQ(rank.cores.size(), 5u);
    const char* const order[] = {"square", "inside", "wider", "small", "hot"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(rank.cores[i].core.name, order[i]) << i;
    const double best = rank.optimum->results[6].value;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& e = rank.cores[i];
        ASSERT_TRUE(e.feasible) << e.core.name;
        ASSERT_TRUE(e.penalty_percent.has_value()) << e.core.name;
        const double ves = e.report.results[6].value;
        EXPECT_DOUBLE_EQ(*e.penalty_percent, (ves - best) / best * 100) << e.core.name;
        // The proportions of "inside" and "wider" lie within the bounds, so they can be no
        // lighter than the continuous optimum; those of "square" (X = 1.4) do not, and it is.
        if (e.core.name == "square") {
            EXPECT_LT(*e.penalty_percent, 0);
        } else {
            EXPECT_GE(*e.penalty_percent, 0) << e.core.name;
        }
    }
    for (std::size_t i = 3; i < 5; ++i) {
        EXPECT_FALSE(rank.cores[i].feasible);
        EXPECT_TRUE(contains(rank.cores[i].reason, "«" + rank.cores[i].core.name + "»"))
            << rank.cores[i].reason;
        EXPECT_FALSE(rank.cores[i].penalty_percent.has_value());
    }
}

}  // namespace
