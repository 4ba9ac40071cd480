// The module evaluates its models with the input-only terms computed once per search, the loss
// law's induction factor and whole evaluations remembered; these tests hold
// it to the straight-line models, bit for bit, on many points and inputs: every output left in the
// module, the objective, the fault flags, and whole searches with their counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "model/Unit1.h"
#include "model/models.h"
#include "straight_models.h"

namespace {

using Unit1::a1;
using Unit1::Real;

std::uint64_t bits_of(const Real& r) {
    const double d = r.value();
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

// Everything an evaluation leaves in the module, with the fault flags and the count.
struct Left {
    std::uint64_t out[13];
    std::uint64_t f;
    unsigned faults;
    long count;
    bool operator==(const Left&) const = default;
};

// What a search gives: the point it found, and what it left in the module.
struct Searched {
    a1 x;
    Left left;
    bool operator==(const Searched&) const = default;
};

Left left_by(Real f) {
    const Unit1::State& m = Unit1::state;
    const Real* outs[13] = {&m.am, &m.bm, &m.cok, &m.kpd, &m.s, &m.pc, &m.pk,
                            &m.lw, &m.gk, &m.gc,  &m.Ves, &m.t, &m.Vf};
    Left l{};
    for (int i = 0; i < 13; ++i) l.out[i] = bits_of(*outs[i]);
    l.f = bits_of(f);
    l.faults = Unit1::take_real_faults();
    l.count = m.fc_count;
    return l;
}

// The point at a fraction of the search box's diagonal, as a calculation's runs start.
a1 on_diagonal(long double fraction) {
    const Unit1::State& m = Unit1::state;
    a1 x;
    for (int k = 1; k <= 5; ++k) x[k] = m.xl[k] + Real(fraction) * (m.xp[k] - m.xl[k]);
    return x;
}

// The module's search from that point, and the straight one, with what each left and its count.
Searched searched_by_module(long double fraction) {
    Searched s{on_diagonal(fraction), {}};
    Real f;
    Unit1::state.fc_count = 0;
    Unit1::opth(s.x, Unit1::state.xl, Unit1::state.xp, f);
    s.left = left_by(f);
    return s;
}
Searched searched_straight(long double fraction) {
    Searched s{on_diagonal(fraction), {}};
    Real f;
    Unit1::state.fc_count = 0;
    Unit1::pattern_search([](const a1& p) { return straight::fc(p); }, s.x, Unit1::state.xl,
                          Unit1::state.xp, f, Unit1::eps);
    s.left = left_by(f);
    return s;
}

class SameBits : public testing::Test {
protected:
    std::mt19937_64 rng{20240611};

    long double uniform(long double lo, long double hi) {
        return std::uniform_real_distribution<long double>(lo, hi)(rng);
    }

    // The default inputs and search range for set 0; after that each input scaled at random by
    // up to a factor of two either way, and in every other set two of them moved by up to 30
    // orders of magnitude, so that stores overflow, underflow or fail. gm follows from the inputs
    // as the calculation derives it.
    void load_inputs(int set) {
        Unit1::reset_state();
        const long double p[18] = {0.25L, 0.65L, 1.11L, 1,    1270,  0.5L,     2,    11000, 13000,
                                   1.4L,  1.4L,  8.6L,  1000, 0.85L, 0.00117L, 8.8L, 54.4L, 12000};
        const long double lo[5] = {0.1L, 0.1L, 1, 1, 1}, hi[5] = {0.5L, 7, 3, 4, 3};
        Unit1::State& m = Unit1::state;
        for (int i = 1; i <= 18; ++i)
            m.pr[i] =
                Real::nearest(set > 0 && i != 9 ? p[i - 1] * std::exp2(uniform(-1, 1)) : p[i - 1]);
        if (set % 2 == 1)
            for (int j = 0; j < 2; ++j) {
                const int i = std::uniform_int_distribution<int>(1, 18)(rng);
                if (i != 8 && i != 9) m.pr[i] = m.pr[i] * std::pow(10.0L, uniform(-30, 30));
            }
        for (int k = 1; k <= 5; ++k) {
            m.xl[k] = Real::nearest(lo[k - 1]);
            m.xp[k] = Real::nearest(hi[k - 1]);
        }
        m.gm = m.pr[10] + (m.pr[18] - m.pr[8]) * (m.pr[11] - m.pr[10]) / (m.pr[9] - m.pr[8]);
    }

    // A point of the search range; a coordinate lies on a bound now and then, as trials do.
    a1 point() {
        const Unit1::State& m = Unit1::state;
        a1 v;
        for (int k = 1; k <= 5; ++k) {
            const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
            v[k] = pick == 0 ? m.xl[k] : pick == 1 ? m.xp[k] : Real(uniform(m.xl[k], m.xp[k]));
        }
        return v;
    }
};

TEST_F(SameBits, ObjectiveAndOutputsAtRandomPoints) {
    int penalised = 0, plain = 0, faulty = 0;
    for (int set = 0; set < 40; ++set) {
        load_inputs(set);
        for (std::uint8_t core : {0, 1})
            for (std::uint8_t criterion : {0, 1}) {
                Unit1::State& m = Unit1::state;
                m.F1 = core;
                m.F2 = criterion;
                for (int i = 0; i < 250; ++i) {
                    const a1 v = point();
                    // The penalty on at some points, off at others.
                    m.pr[17] = Real(uniform(10, 100));
                    m.fc_count = 0;
                    const Left fast = left_by(Unit1::fc(v));
                    m.fc_count = 0;
                    const Left straight = left_by(straight::fc(v));
                    ASSERT_TRUE(fast == straight) << "inputs " << set << " point " << i << " core "
                                                  << int(core) << " criterion " << int(criterion);
                    ++(m.t > m.pr[17] ? penalised : plain);
                    faulty += fast.faults != 0;
                }
            }
    }
    EXPECT_GT(penalised, 4000);
    EXPECT_GT(plain, 4000);
    EXPECT_GT(faulty, 100) << "of " << 40 * 4 * 250;
}

TEST_F(SameBits, ModelsCalledDirectly) {
    for (int set = 0; set < 10; ++set) {
        load_inputs(set);
        for (std::uint8_t core : {0, 1}) {
            Unit1::state.F1 = core;
            for (int i = 0; i < 200; ++i) {
                const a1 v = point();
                Unit1::evaluate_model(v);
                const Left fast = left_by(0);
                core ? straight::ett(v, Unit1::state.gm, Unit1::state.am, Unit1::state.bm,
                                     Unit1::state.cok, Unit1::state.kpd, Unit1::state.s,
                                     Unit1::state.pc, Unit1::state.pk, Unit1::state.lw,
                                     Unit1::state.gk, Unit1::state.gc, Unit1::state.Ves,
                                     Unit1::state.t, Unit1::state.Vf)
                     : straight::etb(v, Unit1::state.gm, Unit1::state.am, Unit1::state.bm,
                                     Unit1::state.cok, Unit1::state.kpd, Unit1::state.s,
                                     Unit1::state.pc, Unit1::state.pk, Unit1::state.lw,
                                     Unit1::state.gk, Unit1::state.gc, Unit1::state.Ves,
                                     Unit1::state.t, Unit1::state.Vf);
                ASSERT_TRUE(fast == left_by(0)) << "inputs " << set << " point " << i;
            }
        }
    }
}

// Whole searches from the nine starting points of a calculation: the point found, its value,
// the number of evaluations, the outputs of the last trial and the fault flags; each twice.
TEST_F(SameBits, SearchesFromTheNineStartingPoints) {
    int faulty = 0;
    for (int set = 0; set < 16; ++set) {
        load_inputs(set);
        for (std::uint8_t core : {0, 1})
            for (std::uint8_t criterion : {0, 1}) {
                Unit1::State& m = Unit1::state;
                m.F1 = core;
                m.F2 = criterion;
                for (int run = 1; run <= 9; ++run) {
                    const Searched fast = searched_by_module(run * 0.1L);
                    const Searched straight = searched_straight(run * 0.1L);
                    EXPECT_TRUE(fast.x == straight.x) << "inputs " << set << " run " << run;
                    EXPECT_TRUE(fast.left == straight.left) << "inputs " << set << " run " << run;
                    // Once more: its points are remembered now, and so are the faults they raise.
                    const Searched again = searched_by_module(run * 0.1L);
                    EXPECT_TRUE(again.x == straight.x) << "inputs " << set << " run " << run;
                    EXPECT_TRUE(again.left == straight.left)
                        << "inputs " << set << " run " << run << " again";
                    faulty += fast.left.faults != 0;
                }
            }
    }
    EXPECT_GT(faulty, 10) << "of " << 16 * 4 * 9;
}

// Searches in boxes drawn at random, from narrow to a millionfold wide, on a shell-type core, with
// the inputs of load_inputs (every other set far off): where the model's stores are proven in
// range over the box the search runs them untested, elsewhere tested; either way it is the
// straight search, bit for bit, faults included. Both kinds of box are among them.
TEST_F(SameBits, SearchesInBoxesWithAndWithoutAProofOfTheRange) {
    int proven = 0, unproven = 0;
    // After the random sets, inputs under which the core loss passes the range of a real at some
    // points of the box while the temperature rise and the criterion stay in it (a large
    // specific loss, a large heat transfer), where only a tested store of Pc raises the flag.
    const long double beyond[][2] = {{1e37L, 1e30L}, {3e36L, 1e31L}, {1e37L, 1e33L}};
    const int random_sets = 48;
    for (int set = 0; set < random_sets + int(std::size(beyond)); ++set) {
        load_inputs(set < random_sets ? set : 0);
        Unit1::State& m = Unit1::state;
        if (set >= random_sets) {
            m.pr[14] = m.pr[14] * beyond[set - random_sets][0];
            m.pr[15] = m.pr[15] * beyond[set - random_sets][1];
        }
        m.F1 = 0;
        m.F2 = static_cast<std::uint8_t>(set / 2 % 2);
        const long double width = std::pow(10.0L, uniform(0, 6));
        for (int k = 1; k <= 5 && set < random_sets; ++k) {  // the others in the defaults' box
            const long double centre = m.xl[k] * std::pow(m.xp[k] / m.xl[k], uniform(0, 1));
            m.xl[k] = Real(centre / std::sqrt(width) * uniform(0.5L, 1));
            m.xp[k] = Real(centre * std::sqrt(width) * uniform(1, 2));
        }
        const bool box_proven =
            Unit1::stores_proven_in_range(Unit1::shell_terms(m.pr, m.gm), m.xl, m.xp);
        ++(box_proven ? proven : unproven);
        Unit1::real_faults = 0;  // raised in making the inputs and the box
        for (int run : {1, 5, 9}) {
            const Searched fast = searched_by_module(run * 0.1L);
            const Searched straight = searched_straight(run * 0.1L);
            EXPECT_TRUE(fast.x == straight.x) << "box " << set << " run " << run;
            EXPECT_TRUE(fast.left == straight.left)
                << "box " << set << " run " << run << (box_proven ? " (proven)" : "");
        }
    }
    EXPECT_GT(proven, 10);
    EXPECT_GT(unproven, 5);
}

// The evaluations a search remembers belong to the inputs, gm and core they were made with: the
// same search after any of them changed, with nothing reset in between, is the straight one.
TEST_F(SameBits, SearchesAfterTheInputsChanged) {
    load_inputs(0);
    Unit1::State& m = Unit1::state;
    const auto search_both = [&](const char* what) {
        const Searched fast = searched_by_module(0.3L);
        const Searched straight = searched_straight(0.3L);
        EXPECT_TRUE(fast.x == straight.x) << what;
        EXPECT_TRUE(fast.left == straight.left) << what;
    };
    search_both("first");
    m.pr[5] = m.pr[5] * 2;
    search_both("Pg doubled");
    m.gm = m.gm * 1.5L;
    search_both("gm changed");
    m.F1 = 1;
    search_both("toroidal");
    m.pr[17] = m.pr[17] / 2;  // read by the objective, not by the models
    search_both("allowed rise halved");
    m.F2 = 1;
    search_both("volume");
    const Unit1::State copy = m;  // a copy and an assignment keep the search as it is
    m = copy;
    search_both("after an assignment");
}

// Inputs at the edge of the reals, where a search meets a fault in a part of the box only. Each
// search's flags are taken after it, as a calculation's caller does, while the evaluations stay
// remembered from one search to the next. A point that raised a flag must not be remembered (nor
// one whose value raised it), or the same searches once more would take its value without the
// flag and pass a design that the first refused.
TEST_F(SameBits, SearchesThatMeetAFaultInPartOfTheBox) {
    const struct {
        const char* name;
        std::uint8_t core;
        int input;
        long double value;
    } cases[] = {
        // The rise is so high where the losses are that its penalty overflows there alone.
        {"shell-type core, a heat transfer of 1.17e-35", 0, 15, 1.17e-35L},
        // The loss law's induction factor overflows at the highest inductions alone.
        {"toroidal core, a base induction of 8.9e-17", 1, 6, 8.9e-17L},
    };
    for (const auto& c : cases)
        for (const std::uint8_t criterion : {0, 1}) {
            const auto set_up = [&] {
                load_inputs(0);
                Unit1::State& m = Unit1::state;
                m.pr[c.input] = Real::nearest(c.value);
                m.F1 = c.core;
                m.F2 = criterion;
                ASSERT_EQ(Unit1::take_real_faults(), 0u) << c.name;
            };
            // The searches from the nine starting points of a calculation, one after the other.
            const auto nine = [](auto search) {
                const Unit1::State& m = Unit1::state;
                std::vector<Searched> found;
                for (int run = 1; run <= 9; ++run) {
                    a1 x;
                    for (int k = 1; k <= 5; ++k)
                        x[k] = m.xl[k] + Real(run * 0.1L) * (m.xp[k] - m.xl[k]);
                    Real f;
                    Unit1::state.fc_count = 0;
                    search(x, f);
                    found.push_back({x, left_by(f)});
                }
                return found;
            };
            const auto fast = [](a1& x, Real& f) {
                Unit1::opth(x, Unit1::state.xl, Unit1::state.xp, f);
            };
            set_up();
            const std::vector<Searched> straight = nine([](a1& x, Real& f) {
                Unit1::pattern_search([](const a1& p) { return straight::fc(p); }, x,
                                      Unit1::state.xl, Unit1::state.xp, f, Unit1::eps);
            });
            int faulty = 0;
            for (const Searched& s : straight) faulty += s.left.faults != 0;
            ASSERT_GT(faulty, 0) << c.name << ": no search meets a fault";

            set_up();
            const std::vector<Searched> first = nine(fast);
            const std::vector<Searched> again = nine(fast);
            std::vector<Searched> fresh;
            std::thread([&] {
                set_up();
                fresh = nine(fast);
            }).join();
            const struct {
                const char* name;
                const std::vector<Searched>& found;
            } passes[] = {{"first", first}, {"once more", again}, {"in a fresh thread", fresh}};
            for (const auto& pass : passes)
                for (int run = 1; run <= 9; ++run)
                    EXPECT_TRUE(pass.found[run - 1] == straight[run - 1])
                        << c.name << ", criterion " << int(criterion) << ": " << pass.name
                        << ", run " << run << ", faults " << pass.found[run - 1].left.faults
                        << " where the straight search raised " << straight[run - 1].left.faults;
        }
}

}  // namespace
