// Framework speed on the in-memory terminal: a full redraw of an 80 x 25 screen with a large
// dialog, and the time from an injected key to the updated screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "tui/application/tui.h"
#include "tui/terminal/memory_backend.h"

namespace {

using namespace tui;

// A dialog covering the desktop: 18 rows of label, input line and unit, two buttons.
std::unique_ptr<Dialog> LargeDialog() {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 80, 23}, "Входные параметры");
    for (int row = 1; row <= 18; ++row) {
        auto* line = d->Insert(std::make_unique<InputLine>(Rect{40, row, 51, row + 1}, 8));
        line->SetText("0." + std::to_string(row * 37));
        line->SetHelpCtx(static_cast<std::uint16_t>(1005 + row));
        d->Insert(std::make_unique<Label>(Rect{1, row, 40, row + 1},
                                          "Параметр номер " + std::to_string(row) + " =", line));
        d->Insert(std::make_unique<Label>(Rect{51, row, 61, row + 1}, "[Гц]", line));
    }
    d->Insert(std::make_unique<Button>(Rect{10, 20, 20, 22}, "Далее", cmOK, bfDefault));
    d->Insert(std::make_unique<Button>(Rect{50, 20, 65, 22}, "Отмена", cmCancel, bfNormal));
    return d;
}

struct Setup {
    Setup() {
        auto backend = std::make_unique<MemoryBackend>(80, 25);
        term = backend.get();
        app = std::make_unique<Application>(std::move(backend));
        app->Init();
        app->GetDesktop()->Insert(LargeDialog());
        app->Redraw();
    }
    MemoryBackend* term;
    std::unique_ptr<Application> app;
};

// Draws every view into the screen and hands it to the terminal, which compares it cell by cell.
void BM_FullRedraw(benchmark::State& state) {
    Setup s;
    for (auto _ : state) {
        s.app->Redraw();
        benchmark::DoNotOptimize(s.term->Shown().At(0, 0));
    }
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMicrosecond);

// One typed key: read, routed to the focused input line, drawn and shown.
void BM_KeyToScreen(benchmark::State& state) {
    Setup s;
    bool type = true;
    for (auto _ : state) {
        if (type)
            s.term->Type("7");
        else
            s.term->Key(kbBack);
        type = !type;
        Event e;
        s.app->GetEvent(e);
        s.app->HandleEvent(e);
        s.app->Redraw();
        benchmark::DoNotOptimize(s.term->LastChangedCells());
    }
}
BENCHMARK(BM_KeyToScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
