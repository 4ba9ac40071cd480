// Speed of the number texts and the data files: the 18 result texts of one calculation, the
// exponent texts of a bounds line, and building and reading the bytes of an input data file.
#include <benchmark/benchmark.h>

#include <string>

#include "run/MyProc2.h"
#include "run/datafile.h"

namespace {

// Result values of a typical calculation: whole, three-decimal and small magnitudes.
const long double kResults[18] = {0.3804,  2.7913,  1.3641, 2.104,  1.677,  54.396,
                                  0.00060, 1.31e-5, 0.0123, 0.0146, 0.0083, 98.937,
                                  1.8e-4,  6.783,   6.781,  0.0987, 0.0712, 1270};

// One iteration writes all 18 texts, so the reported time is for a whole calculation's results,
// not for one number. The values are rounded to Real before the timed loop, which leaves the text
// making alone in the measurement.
void BM_PStrOneCalculation(benchmark::State& state) {
    Unit1::Real v[18];
    for (int i = 0; i < 18; ++i) v[i] = Unit1::Real::nearest(kResults[i]);
    for (auto _ : state)
        for (const Unit1::Real& x : v) benchmark::DoNotOptimize(MyProc2::PStr(x));
}
BENCHMARK(BM_PStrOneCalculation);

// Here one iteration is a single text, unlike the 18 of the benchmark above.
void BM_ExponentText(benchmark::State& state) {
    const Unit1::Real v = Unit1::Real::nearest(0.1L);
    for (auto _ : state) benchmark::DoNotOptimize(MyProc2::exponent_text(v));
}
BENCHMARK(BM_ExponentText);

trafo::TPar default_par() {
    const char* const t[18] = {"0.250", "0.650", "1.110",   "1",     "1270",   "0.50",
                               "2",     "11000", "13000",   "1.400", "1.400",  "8.600",
                               "1000",  "0.850", "0.00117", "8.800", "54.400", "12000"};
    trafo::TPar p;
    // The records count from 1 and the array from 0: t[0], "0.250", becomes p[1] and t[17],
    // "12000", becomes p[18].
    for (int i = 1; i <= 18; ++i) p[i] = t[i - 1];
    return p;
}

trafo::TMyBound default_bound() {
    const char* const t[10] = {"0.10", "0.50", "0.10", "7", "1", "3", "1", "4", "1", "3"};
    trafo::TMyBound b;
    // The same shift by one: t[3], "7", becomes b[4].
    for (int k = 1; k <= 10; ++k) b[k] = t[k - 1];
    return b;
}

void BM_FormatInputData(benchmark::State& state) {
    const trafo::TPar par = default_par();
    const trafo::TMyBound bound = default_bound();
    // Declared outside the loop, so every iteration writes into the same string.
    std::string bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(trafo::format_input_data(par, bound, bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_FormatInputData);

void BM_ParseInputData(benchmark::State& state) {
    std::string bytes;
    // The input is made once, before timing starts. SkipWithError only marks the run as failed and
    // does not leave the function, hence the return.
    if (!trafo::format_input_data(default_par(), default_bound(), bytes)) {
        state.SkipWithError("the default texts did not format");
        return;
    }
    trafo::InputData data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(trafo::parse_input_data(bytes, "bench.inp", data));
        // Using a parsed number as well as the status keeps the compiler from dropping the work
        // that fills data.
        benchmark::DoNotOptimize(data.numbers.pr[1]);
    }
}
BENCHMARK(BM_ParseInputData);

}  // namespace
