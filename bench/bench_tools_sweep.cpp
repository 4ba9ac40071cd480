// Sweeps on many cores: points per second of a 1000-point frequency sweep on 1, 2, 4, 8 and all
// workers, each point an ordinary calculation made into its CSV row; the CPU time of the same
// sweep on one worker beside the bare calculations of its points.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "run/calculation.h"
#include "run/defaults.h"
#include "tools/runner.h"
#include "tools/sweep.h"

namespace {

namespace sw = trafo::sweep;

// The axis, grid and defaults are made once, before the timed loop, so an iteration measures only
// computing the points and making their text.
void BM_Sweep1000(benchmark::State& state) {
    sw::Axis axis;
    if (!sw::parse_axis("F=1000:20000:1000", axis).ok()) state.SkipWithError("bad axis");
    sw::Grid grid;
    if (!sw::Grid::Make({axis}, grid).ok()) state.SkipWithError("bad grid");
    sw::Base base;
    trafo::fill_default_params(base.par);
    trafo::fill_default_bounds(base.bound);
    const unsigned jobs = static_cast<unsigned>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        sw::run_points(
            {0, grid.size(), jobs, nullptr},
            [&](std::size_t i) {
                return sw::Row{sw::csv_row(sw::compute_point(grid, base, i, {})), ""};
            },
            [&](const sw::Row& row) {
                // Adding up the lengths gives the rows a use; DoNotOptimize then keeps the sum
                // from being dropped.
                bytes += row.text.size();
                return true;
            });
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(grid.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

// The CPU time of the whole process for the sweep on one worker, per point: what a sweep adds to
// its calculations (texts typed over the design, rows, the pipeline) shows beside the next one.
void BM_SweepCpuPerPoint(benchmark::State& state) {
    sw::Grid grid;
    if (!sw::Grid::Parse({"F=1000:20000:1000"}, grid).ok()) state.SkipWithError("bad grid");
    sw::Base base;
    trafo::fill_default_params(base.par);
    trafo::fill_default_bounds(base.bound);
    std::size_t bytes = 0;
    for (auto _ : state)
        sw::run_points(
            {0, grid.size(), 1, nullptr},
            [&](std::size_t i) {
                return sw::Row{sw::csv_row(sw::compute_point(grid, base, i, {})), ""};
            },
            [&](const sw::Row& row) {
                bytes += row.text.size();
                return true;
            });
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.size()));
}
BENCHMARK(BM_SweepCpuPerPoint)
    ->Name("SweepCpuPerPoint")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The calculations of the same 1000 points on this thread, their texts made beforehand.
void BM_CalculationsOfTheSweepsPoints(benchmark::State& state) {
    sw::Grid grid;
    if (!sw::Grid::Parse({"F=1000:20000:1000"}, grid).ok()) state.SkipWithError("bad grid");
    std::vector<trafo::TPar> pars(grid.size());
    trafo::TMyBound bound;
    trafo::fill_default_bounds(bound);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        trafo::fill_default_params(pars[i]);
        pars[i][18] = grid.axes()[0].text(i);
    }
    trafo::set_options({});
    trafo::TRes res;
    trafo::CalcReport report;
    for (auto _ : state)
        for (const trafo::TPar& par : pars)
            if (!trafo::Equals(par, bound, res, &report)) state.SkipWithError("refused");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * grid.size()));
}
BENCHMARK(BM_CalculationsOfTheSweepsPoints)
    ->Name("CalculationsOfTheSweepsPoints")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The fixed sizes stop below the core count and the count itself comes last, so none is run twice:
// 8 cores give 1, 2, 4, 8 and 6 cores give 1, 2, 4, 6.
void Workers(benchmark::internal::Benchmark* b) {
    const int all = static_cast<int>(std::thread::hardware_concurrency());
    for (int n : {1, 2, 4, 8})
        if (n < all) b->Arg(n);
    b->Arg(all);
}

// Real time makes the rate one of elapsed time; the main thread's CPU time would miss work done on
// other threads.
BENCHMARK(BM_Sweep1000)
    ->Name("Sweep1000Points")
    ->ArgName("jobs")
    ->Apply(Workers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
