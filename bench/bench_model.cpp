// Speed of the numeric module: one evaluation of each model, on its own and with the terms a search
// computes once, of the objective, and a whole pattern search from the default inputs; beside them
// the same models without the 6-byte rounding, which is the floor the rounding is measured against.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/Unit1.h"
#include "model/models.h"

namespace {

// Brings the shared state to one fixed problem. The model arrays count from 1 and the tables here
// from 0, hence p[i - 1]. Each benchmark calls this first, since start_point() and the models read
// what it sets.
void load_defaults() {
    Unit1::reset_state();
    const long double p[18] = {0.25, 0.65, 1.11, 1,    1270, 0.5,      2,   11000, 13000,
                               1.4,  1.4,  8.6,  1000, 0.85, 0.001167, 8.8, 54.4,  12000};
    for (int i = 1; i <= 18; ++i) Unit1::state.pr[i] = p[i - 1];
    const long double lo[5] = {0.1, 0.1, 1, 1, 1}, hi[5] = {0.5, 7, 3, 4, 3};
    for (int i = 1; i <= 5; ++i) {
        Unit1::state.xl[i] = lo[i - 1];
        Unit1::state.xp[i] = hi[i - 1];
    }
    // A straight line through (pr[8], pr[10]) and (pr[9], pr[11]), taken at pr[18]. With the
    // defaults both ends are 1.4, so gm is 1.4 + 1000 * 0 / 2000 = 1.4. It must follow the loop
    // that fills pr.
    Unit1::state.gm = Unit1::state.pr[10] + (Unit1::state.pr[18] - Unit1::state.pr[8]) *
                                                (Unit1::state.pr[11] - Unit1::state.pr[10]) /
                                                (Unit1::state.pr[9] - Unit1::state.pr[8]);
}

// The point a tenth of the way from the lower to the upper bounds, so strictly inside them: x[2]
// is about 0.1 + 0.1 * 6.9 = 0.79. It reads xl and xp, so load_defaults() must have run.
Unit1::a1 start_point() {
    Unit1::a1 v;
    for (int i = 1; i <= 5; ++i)
        v[i] = Unit1::state.xl[i] + 0.1 * (Unit1::state.xp[i] - Unit1::state.xl[i]);
    return v;
}

// The shell-type and toroidal models in the same extended precision with no rounding on store.
struct Plain {
    Unit1::ext am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
};

// Kept out of line so that the timed loop makes a real call, as arguments known at compile time
// could otherwise be folded into it. x and pr count from 1 and element 0 is not read. Every field
// of o is written, and the order of the steps matters, since later ones use s, pc and pk.
[[gnu::noinline]] void etb_plain(const Unit1::ext* x, const Unit1::ext* pr, Unit1::ext gm,
                                 Plain& o) {
    const Unit1::ext pi = Unit1::pi;
    Unit1::ext k2 = 1 / (1.05 * pr[4]) + 1;
    Unit1::ext ks = x[3] * x[5] / (x[4] * k2);
    // Everything else hangs on s. The two roots below split it so that am * bm = s and bm / am =
    // x[4].
    o.s = std::sqrt(pr[5] * 1e-6 / (pr[3] * 4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18]));
    o.am = std::sqrt(o.s / x[4]);
    Unit1::ext vk = o.s * o.am;
    o.bm = std::sqrt(o.s * x[4]);
    o.cok = o.am * x[3];
    Unit1::ext vc = vk * (2.2 * x[5] + 2 * x[3] + pi / 2);
    // Divides cok into two parts that add up to it, with c1 / c2 = k2. For pr[4] = 1, k2 is 1 /
    // 1.05 + 1, about 1.952, so c1 gets about 66% of cok.
    Unit1::ext c2 = o.cok / (k2 + 1);
    Unit1::ext c1 = c2 * k2;
    Unit1::ext vk1 = 2 * vk * ks * (x[4] + 1 + x[3] * (pi / 2) / k2);
    Unit1::ext vk2 =
        2 * vk * ks / (1.05 * pr[4]) * (x[4] + 1 + pi * x[3] * (0.5 / (1.05 * pr[4]) + 1) / k2);
    vk = vk1 + vk2;
    Unit1::ext pbk = (o.s / x[4]) * ((pi * x[3] + 2) * 2 * x[3] + (pi * x[3] + 1) * 2.2 * x[5]);
    Unit1::ext pbc = o.s * ((x[4] + 1) * 2 * (x[5] + 2 * x[3]) + (2 * x[4] + 1) * pi) / x[4];
    // exp(a * log(b)) is b to the power a, so the ratios must be positive. With x[1] = 0.14, pr[6]
    // = 0.5 and pr[7] = 2 the first factor is 0.28 squared, 0.0784.
    o.pc = std::exp(pr[7] * std::log(x[1] / pr[6])) * std::exp(gm * std::log(pr[18] / pr[13])) *
           pr[12] * pr[2] * vc * pr[14] * 1000;
    o.Vf = vk + vc;
    Unit1::ext r2 = 1.05 * pr[4];
    // vk2 is weighted by r2 squared before it joins vk1: for pr[4] = 1 that is 1.05 * 1.05 =
    // 1.1025.
    o.pk = x[2] * x[2] * 0.021 * pr[1] * 1e6 * (vk1 + vk2 * (r2 * r2));
    Unit1::ext nu = o.pc / o.pk;
    o.lw = (o.am + o.bm + pi * c1) * 2;
    o.gk = pr[1] * pr[16] * (vk1 + vk2) * 1000;
    o.gc = vc * pr[2] * pr[12] * 1000;
    // pbc counts in proportion to the root of pc / pk: fully when the two are equal, half when pc
    // is a quarter of pk. pk must therefore not be zero.
    o.t = (o.pc + o.pk) / (pr[15] * 1e4 * (pbk + std::sqrt(nu) * pbc));
    o.Ves = (o.gk / pr[16] + o.gc / pr[12]) / pr[5];
    // The share of pr[5] left after pc and pk: with 1270 and a sum of 12.7 it is 0.99.
    o.kpd = (pr[5] - (o.pc + o.pk)) / pr[5];
}

// Same contract as etb_plain, but here the layer thicknesses come from areas: starting at r1 and
// rr1, each new radius is the root of the old one squared plus or minus an area over pi.
[[gnu::noinline]] void ett_plain(const Unit1::ext* x, const Unit1::ext* pr, Unit1::ext gm,
                                 Plain& o) {
    const Unit1::ext pi = Unit1::pi;
    Unit1::ext ks = x[3] * pi * x[3] / (x[4] * 4);
    Unit1::ext k2 = 1.05 * pr[4];
    Unit1::ext u = k2 / (k2 + 1);
    o.s = std::sqrt(pr[5] * 1e-6 / (pr[3] * 4 * x[1] * pr[1] * pr[2] * ks * x[2] * pr[18] * u));
    o.am = std::sqrt(o.s / x[4]);
    o.bm = std::sqrt(o.s * x[4]);
    o.cok = o.am * x[3];
    Unit1::ext r1 = o.cok / 2, rr1 = r1 + o.am;
    // s * ks equals pi * r1 * r1, and sb + sh is the pr[1] part of that. With pr[1] = 0.25 three
    // quarters of the circle stay free, so the roots for r2 and rt have positive arguments as long
    // as pr[1] is below 1.
    Unit1::ext sb = u * o.s * ks * pr[1], sh = sb / k2;
    Unit1::ext r2 = std::sqrt((r1 * pi * r1 - sb) / pi), c1b = r1 - r2;
    Unit1::ext rt = std::sqrt((r2 * pi * r2 - sh) / pi), c2b = r2 - rt;
    // Outside, the same areas sb and sh are added to a larger circle, so each layer comes out
    // thinner than its inner counterpart: c1h < c1b and c2h < c2b. That difference is why the
    // lengths below contain a slanted side, a root of two squares.
    Unit1::ext rr2 = std::sqrt((rr1 * pi * rr1 + sb) / pi), c1h = rr2 - rr1;
    Unit1::ext rr3 = std::sqrt((rr2 * pi * rr2 + sh) / pi), c2h = rr3 - rr2;
    Unit1::ext lk1 =
        2 * o.bm + (c1h + c1b) * (pi / 2) + 2 * std::sqrt(o.am * o.am + (c1b - c1h) * (c1b - c1h));
    Unit1::ext lk2 = 2 * o.bm + (c1h + c1b) * pi + (c2h + c2b) * pi / 2 +
                     2 * std::sqrt(o.am * o.am + (c2b - c2h) * (c2b - c2h));
    Unit1::ext vk = sh * lk2 + sb * lk1;
    // The circumference at the middle radius, halfway between r1 and rr1.
    o.lw = (r1 + o.am / 2) * (2 * pi);
    Unit1::ext vc = o.lw * o.s;
    Unit1::ext lkh = 2 * o.bm + (c1h + c2h + c1b + c2b) * pi +
                     2 * std::sqrt(o.am * o.am + (c2b - c2h) * (c2b - c2h));
    Unit1::ext pbk = lkh * o.lw;
    o.pk = x[2] * x[2] * 0.021 * pr[1] * vk * 1e6;
    o.gk = pr[1] * pr[16] * vk * 1000;
    o.gc = vc * pr[2] * pr[12] * 1000;
    o.Vf = vc + vk;
    o.pc = std::exp(pr[7] * std::log(x[1] / pr[6])) * std::exp(gm * std::log(pr[18] / pr[13])) *
           pr[12] * pr[2] * vc * pr[14] * 1000;
    o.t = (o.pc + o.pk) / (pr[15] * 1e4 * pbk);
    o.Ves = (o.gk / pr[16] + o.gc / pr[12]) / pr[5];
    o.kpd = (pr[5] - (o.pc + o.pk)) / pr[5];
}

template <bool toroidal>
void BM_Model(benchmark::State& state) {
    load_defaults();
    Unit1::a1 v = start_point();
    for (auto _ : state) {
        // Makes the compiler assume that v may have changed, so it cannot compute the model once
        // and reuse the result in later rounds.
        benchmark::DoNotOptimize(v);
        if (toroidal)
            Unit1::ett(v, Unit1::state.gm, Unit1::state.am, Unit1::state.bm, Unit1::state.cok,
                       Unit1::state.kpd, Unit1::state.s, Unit1::state.pc, Unit1::state.pk,
                       Unit1::state.lw, Unit1::state.gk, Unit1::state.gc, Unit1::state.Ves,
                       Unit1::state.t, Unit1::state.Vf);
        else
            Unit1::etb(v, Unit1::state.gm, Unit1::state.am, Unit1::state.bm, Unit1::state.cok,
                       Unit1::state.kpd, Unit1::state.s, Unit1::state.pc, Unit1::state.pk,
                       Unit1::state.lw, Unit1::state.gk, Unit1::state.gc, Unit1::state.Ves,
                       Unit1::state.t, Unit1::state.Vf);
        benchmark::DoNotOptimize(Unit1::state.t);
    }
    // kIsRate divides the count by the elapsed time: 1000000 rounds in half a second show as
    // 2000000 evals/s.
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Model<false>)->Name("etb");
BENCHMARK(BM_Model<true>)->Name("ett");

// One evaluation as a search makes it: the input-only terms computed once, the induction factor
// remembered (the point does not change, so it always is). Each result feeds the next point, as a
// search's next trial waits for the last value, so this is the latency of one evaluation.
template <bool toroidal>
void BM_ModelInSearch(benchmark::State& state) {
    load_defaults();
    Unit1::a1 v = start_point();
    // Taken before the loop so that their cost is not timed, and after load_defaults(), since they
    // are built from pr and gm.
    const Unit1::ShellTerms shell = Unit1::shell_terms(Unit1::state.pr, Unit1::state.gm);
    const Unit1::ToroidalTerms ring = Unit1::toroidal_terms(Unit1::state.pr, Unit1::state.gm);
    for (auto _ : state) {
        const Unit1::ModelOutputs o = toroidal ? Unit1::ett_at(v, ring, Unit1::NoTrace{})
                                               : Unit1::etb_at(v, shell, Unit1::NoTrace{});
        v[2] = v[2] + (o.t - o.t);  // adds zero, but only once t is known
        benchmark::DoNotOptimize(o);
    }
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelInSearch<false>)->Name("etb_in_search");
BENCHMARK(BM_ModelInSearch<true>)->Name("ett_in_search");

template <bool toroidal>
void BM_ModelFloor(benchmark::State& state) {
    load_defaults();
    Unit1::ext x[6], pr[19];
    const Unit1::a1 v = start_point();
    // Widened to ext before the loop, so the timed part contains no 6-byte values. The arrays have
    // one spare element because the indices start at 1.
    for (int i = 1; i <= 5; ++i) x[i] = v[i];
    for (int i = 1; i <= 18; ++i) pr[i] = Unit1::state.pr[i];
    Plain o;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        if (toroidal)
            ett_plain(x, pr, Unit1::state.gm, o);
        else
            etb_plain(x, pr, Unit1::state.gm, o);
        benchmark::DoNotOptimize(o);
    }
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelFloor<false>)->Name("etb_floor_unrounded");
BENCHMARK(BM_ModelFloor<true>)->Name("ett_floor_unrounded");

void BM_Fc(benchmark::State& state) {
    load_defaults();
    // Set after load_defaults(), which resets the state first.
    Unit1::state.F1 = static_cast<std::uint8_t>(state.range(0));
    Unit1::a1 v = start_point();
    for (auto _ : state) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(Unit1::fc(v));
    }
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fc)->Name("fc")->ArgName("F1")->Arg(0)->Arg(1);

void BM_Opth(benchmark::State& state) {
    load_defaults();
    Unit1::state.F1 = static_cast<std::uint8_t>(state.range(0));
    long evaluations = 0;
    for (auto _ : state) {
        // Built afresh for each search, inside the timed part, so that every round starts from the
        // same point and not from where the previous search ended.
        Unit1::a1 v = start_point();
        // Zeroed per search, so the count read after opth() belongs to one search. The last count
        // then stands for all rounds, as they repeat the same problem.
        Unit1::state.fc_count = 0;
        Unit1::opth(v, Unit1::state.xl, Unit1::state.xp, Unit1::state.fop);
        evaluations = Unit1::state.fc_count;
        benchmark::DoNotOptimize(v);
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
    // Rounds times evaluations per search: 1000 searches of 500 evaluations in one second give
    // 500000 evals/s.
    state.counters["evals/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * evaluations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Opth)->Name("opth")->ArgName("F1")->Arg(0)->Arg(1);

}  // namespace
