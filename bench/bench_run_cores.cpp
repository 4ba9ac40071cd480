// Speed of rating a given core and of ranking a catalogue, beside the exact calculation
// (bench_run.cpp): one rating on a shell-type core of free stack, on one of given stack and on a
// toroidal core, the model-layer search alone, and the ranking of the whole built-in toroidal
// catalogue (434 cores, the continuous optimum included).
#include <benchmark/benchmark.h>

#include "model/Unit1.h"
#include "model/core_rating.h"
#include "run/calculation.h"
#include "run/catalogue.h"
#include "run/defaults.h"

namespace {

struct DefaultTexts {
    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
    explicit DefaultTexts(std::uint8_t core) {
        Unit1::reset_state();
        trafo::set_options({core, 0, 0});
        trafo::fill_default_params(par);
        trafo::fill_default_bounds(bound);
    }
};

// The cores rated: a free stack, a given stack (shell-type) and a ring, each doing the job on the
// dialogs' default problem.
const char* const kCores[] = {"a=12,cok=16.8,h=16.8", "a=14,cok=19.6,h=19.6,b=50.4",
                              "od=64,id=28,h=27"};

void BM_Rate(benchmark::State& state) {
    const auto which = static_cast<std::size_t>(state.range(0));
    const std::uint8_t type = which == 2 ? 1 : 0;
    DefaultTexts d(type);
    trafo::Core core;
    if (!trafo::parse_core_dimensions(kCores[which], type, core)) state.SkipWithError("core");
    trafo::CalcReport report;
    for (auto _ : state) {
        if (!trafo::Rate(d.par, d.bound, core, d.res, &report)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(d.res);
    }
    state.counters["evaluations"] = static_cast<double>(report.evaluations);
}
BENCHMARK(BM_Rate)->Name("Rate")->ArgName("core")->Arg(0)->Arg(1)->Arg(2)->Unit(
    benchmark::kMicrosecond);

// The search on the core alone, without reading the texts or making the report.
void BM_RateCoreSearch(benchmark::State& state) {
    const auto which = static_cast<std::size_t>(state.range(0));
    const std::uint8_t type = which == 2 ? 1 : 0;
    DefaultTexts d(type);
    trafo::CalcReport report;
    trafo::Core core;
    trafo::parse_core_dimensions(kCores[which], type, core);
    if (!trafo::Rate(d.par, d.bound, core, d.res, &report)) state.SkipWithError("refused");
    Unit1::GivenCore given;
    const double a = type == 1 ? (core.od_mm - core.id_mm) / 2 : core.a_mm;
    given.am = a / 1000;
    given.X = type == 1 ? core.id_mm / a : core.cok_mm / a;
    given.Z = type == 1 ? 1 : core.h_mm / a;
    if (type == 1) given.stacks = {core.h_mm / a};
    for (double b : core.stacks_mm) given.stacks.push_back(b / a);
    for (auto _ : state) benchmark::DoNotOptimize(Unit1::rate_core(given));
}
BENCHMARK(BM_RateCoreSearch)
    ->Name("RateCoreSearch")
    ->ArgName("core")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

void BM_RankToroidal(benchmark::State& state) {
    DefaultTexts d(1);
    const trafo::Catalogue& catalogue = trafo::builtin_catalogue(1);
    trafo::RankReport rank;
    for (auto _ : state) {
        if (!trafo::Rank(d.par, d.bound, catalogue, rank)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(rank);
    }
    std::size_t feasible = 0;
    for (const auto& e : rank.cores) feasible += e.feasible;
    state.counters["cores"] = static_cast<double>(rank.cores.size());
    state.counters["feasible"] = static_cast<double>(feasible);
    state.counters["per_core_us"] = benchmark::Counter(
        static_cast<double>(rank.cores.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RankToroidal)->Name("RankToroidal")->Unit(benchmark::kMillisecond);

}  // namespace
