// Speed of a whole calculation: Equals on the default texts for both core types (with the exact
// search and with the thorough one), the same nine
// searches without any text work (so the cost of texts, records and bookkeeping shows as the
// difference), and trafo-calc as a whole process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "model/Unit1.h"
#include "run/MyProc2.h"
#include "run/calculation.h"
#include "run/defaults.h"
#include "run/fields.h"

namespace {

struct DefaultTexts {
    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
    explicit DefaultTexts(std::int64_t core) {
        Unit1::reset_state();
        Unit1::state.F1 = static_cast<std::uint8_t>(core);
        trafo::fill_default_params(par);
        trafo::fill_default_bounds(bound);
    }
};

void BM_Equals(benchmark::State& state) {
    DefaultTexts d(state.range(0));
    trafo::CalcReport report;
    for (auto _ : state) {
        if (!trafo::Equals(d.par, d.bound, d.res, &report)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(d.res);
    }
    state.counters["evaluations"] = static_cast<double>(report.evaluations);
}
BENCHMARK(BM_Equals)->Name("Equals")->ArgName("F1")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The thorough search beside the exact one above, on the defaults and on the high-power problem
// where the nine runs miss by a tenth (Pg = 100000): it must stay within 10 ms a calculation.
void BM_EqualsThorough(benchmark::State& state) {
    DefaultTexts d(state.range(0));
    if (state.range(1) != 0) d.par[5] = "100000";
    trafo::CalcReport report;
    trafo::CalcControl control;
    control.search = trafo::Search::thorough;
    for (auto _ : state) {
        if (!trafo::Equals(d.par, d.bound, d.res, &report, control)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(d.res);
    }
    state.counters["evaluations"] = static_cast<double>(report.evaluations);
    state.counters["gain_percent"] = report.search.gain_percent;
}
BENCHMARK(BM_EqualsThorough)
    ->Name("EqualsThorough")
    ->ArgNames({"F1", "Pg100000"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The thorough search of one calculation on 1, 2 and 4 threads (trafo-calc's and the Python
// module's single calculation take 4): the time is the wall's, the CPU the whole process's.
void BM_EqualsThoroughThreads(benchmark::State& state) {
    DefaultTexts d(state.range(0));
    trafo::CalcReport report;
    trafo::CalcControl control;
    control.search = trafo::Search::thorough;
    control.threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        if (!trafo::Equals(d.par, d.bound, d.res, &report, control)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(d.res);
    }
    state.counters["evaluations"] = static_cast<double>(report.evaluations);
}
BENCHMARK(BM_EqualsThoroughThreads)
    ->Name("EqualsThoroughThreads")
    ->ArgNames({"F1", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 4}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same with the progress hook the interactive program sets (called every 2048 evaluations,
// always letting the search go on): what watching a calculation costs. Without a hook the
// calculation takes the search's plain path, so Equals above is what an unwatched one costs.
void BM_EqualsWatched(benchmark::State& state) {
    DefaultTexts d(state.range(0));
    trafo::CalcReport report;
    trafo::CalcControl control;
    control.progress_interval = 2048;
    long calls = 0;
    control.progress = [&](const trafo::CalcProgress&) { return ++calls > 0; };
    for (auto _ : state) {
        if (!trafo::Equals(d.par, d.bound, d.res, &report, control)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(d.res);
    }
    state.counters["evaluations"] = static_cast<double>(report.evaluations);
}
BENCHMARK(BM_EqualsWatched)
    ->Name("EqualsWatched")
    ->ArgName("F1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The nine optimiser runs and final evaluation of Equals on numbers alone.
void BM_NineSearches(benchmark::State& state) {
    DefaultTexts d(state.range(0));
    trafo::Equals(d.par, d.bound, d.res);  // leaves pr, xl, xp, gm set from the texts
    using namespace Unit1;
    State& m = Unit1::state;
    long evaluations = 0;
    for (auto _ : state) {
        const long before = m.fc_count;
        m.Ves1 = 100000;
        m.al = 0;
        for (m.ial = 1; m.ial <= 9; ++m.ial) {
            m.al = m.al + 0.1_x;
            for (int i = 1; i <= n; ++i) m.x[i] = m.xl[i] + m.al * (m.xp[i] - m.xl[i]);
            opth(m.x, m.xl, m.xp, m.fop);
            evaluate_model(m.x);
            if (m.Ves < m.Ves1) {
                m.Ves1 = m.Ves;
                m.x1 = m.x;
            }
        }
        m.x = m.x1;
        evaluate_model(m.x);
        evaluations = m.fc_count - before;
        benchmark::DoNotOptimize(m.x);
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_NineSearches)
    ->Name("NineSearchesNoTexts")
    ->ArgName("F1")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The text work of one calculation: reading the 28 input fields and writing the 18 results.
void BM_TextWork(benchmark::State& state) {
    DefaultTexts d(0);
    Unit1::Real v;
    for (auto _ : state) {
        for (int i = 1; i <= 18; ++i) trafo::read_field("", d.par[i].str(), v);
        for (int k = 1; k <= 10; ++k) trafo::read_field("", d.bound[k].str(), v);
        for (int k = 1; k <= 18; ++k) d.res[k] = MyProc2::PStr(Unit1::state.pr[k]);
        benchmark::DoNotOptimize(d.res);
    }
}
BENCHMARK(BM_TextWork)->Name("TextWorkOfOneCalculation")->Unit(benchmark::kMicrosecond);

#ifdef TRAFO_CALC
// trafo-calc as a whole process, started and waited for: the wall time per run, and the CPU
// time the child itself used (user and system, from wait4) as the counter child_cpu_ms. What the
// program loads at its start shows here: a calculation loads no picture library.
void run_trafo_calc(benchmark::State& state, const char* argument) {
    double child_cpu = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            execl(TRAFO_CALC, TRAFO_CALC, argument, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("trafo-calc failed");
        child_cpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(child_cpu, benchmark::Counter::kAvgIterations);
}

// One calculation on the defaults.
void BM_TrafoCalcProcess(benchmark::State& state) { run_trafo_calc(state, nullptr); }
BENCHMARK(BM_TrafoCalcProcess)->Name("trafo-calc_process")->Unit(benchmark::kMillisecond);

// Start and end alone.
void BM_TrafoCalcVersion(benchmark::State& state) { run_trafo_calc(state, "--version"); }
BENCHMARK(BM_TrafoCalcVersion)->Name("trafo-calc_version")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
