// The text library on the paths that run often: a screen line decoded for drawing, the question
// the input line asks for every typed character (iconv, one character at a time), and a field
// of the results report converted for the file.
#include <benchmark/benchmark.h>

#include <string>

#include "text/cp866.h"
#include "text/utf8.h"

namespace {

// An 80-column line of a dialog: Cyrillic, box drawing and digits.
const std::string kScreenLine =
    "║ Удельные потери в сердечнике при базовой индукции .... [Вт/кг]  0.00117      ║";

void BM_DecodeScreenLine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(text::DecodeUtf8(kScreenLine));
}
BENCHMARK(BM_DecodeScreenLine);

// Typed letters of the upper half go through iconv; ASCII does not.
void BM_CanStoreTypedLetter(benchmark::State& state) {
    const char32_t letters[] = {U'П', U'е', U'р', U'м', U'а', U'л', U'о', U'й'};
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(text::CanStore(letters[i++ % 8]));
}
BENCHMARK(BM_CanStoreTypedLetter);

void BM_CanStoreTypedDigit(benchmark::State& state) {
    char32_t c = U'0';
    for (auto _ : state) benchmark::DoNotOptimize(text::CanStore(c = c == U'9' ? U'0' : c + 1));
}
BENCHMARK(BM_CanStoreTypedDigit);

void BM_StoreCyrillicField(benchmark::State& state) {
    const std::string field = "Перегрев 54°";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text::FirstUnstorable(field));
        benchmark::DoNotOptimize(text::ToCodePage866(field));
    }
}
BENCHMARK(BM_StoreCyrillicField);

}  // namespace
