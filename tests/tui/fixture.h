// Test fixture: an application on the in-memory terminal, and dialogs shaped like the program's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tui/application/tui.h"
#include "tui/terminal/memory_backend.h"

namespace tui::testing {

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        auto backend = std::make_unique<MemoryBackend>(80, 25);
        term = backend.get();
        app = std::make_unique<Application>(std::move(backend));
        app->Init();
    }

    const Screen& Shown() const { return term->Shown(); }
    std::string Text(const Rect& r) const { return Shown().ToString(r); }
    std::string Attrs(const Rect& r) const { return Shown().AttrString(r); }

    // Keeps a copy of the screen as it is when the queue reaches this point.
    void Snap() {
        term->Then([this] { snaps.push_back(term->Shown()); });
    }

    std::vector<Screen> snaps;
    MemoryBackend* term;
    std::unique_ptr<Application> app;
};

// A 47 x 13 centred dialog with three radio groups, labels and two buttons.
inline std::unique_ptr<Dialog> MakeOptionsDialog() {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 47, 13}, "Параметры расчета");
    d->SetOptions(ofCentered);
    auto* g1 = d->Insert(std::make_unique<RadioButtons>(
        Rect{2, 3, 22, 5}, std::vector<std::string>{"броневой", "тороидальный"}));
    g1->SetHelpCtx(1037);
    d->Insert(std::make_unique<Label>(Rect{2, 2, 22, 3}, "Тип сердечника", g1));
    auto* g2 = d->Insert(std::make_unique<RadioButtons>(
        Rect{25, 3, 45, 5}, std::vector<std::string>{"минимум массы", "минимум объема"}));
    g2->SetHelpCtx(1038);
    d->Insert(std::make_unique<Label>(Rect{24, 2, 45, 3}, "Параметр оптимизации ", g2));
    auto* g3 = d->Insert(std::make_unique<RadioButtons>(
        Rect{2, 6, 33, 9},
        std::vector<std::string>{"Феррит", "Пермаллой", "Электротехническая сталь"}));
    g3->SetHelpCtx(1039);
    d->Insert(std::make_unique<Label>(Rect{2, 5, 22, 6}, "Материал сердечника", g3));
    auto* ok =
        d->Insert(std::make_unique<Button>(Rect{6, 10, 19, 12}, "Применить", cmOK, bfDefault));
    ok->SetHelpCtx(1040);
    d->Insert(std::make_unique<Button>(Rect{30, 10, 40, 12}, "Отмена", cmCancel, bfNormal));
    return d;
}

// Two input lines (at most 8 characters) with labels and a default and a plain button.
inline std::unique_ptr<Dialog> MakeTwoLineDialog(std::uint8_t okFlags = bfDefault) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 40, 10}, "Границы");
    d->SetOptions(ofCentered);
    auto* a = d->Insert(std::make_unique<InputLine>(Rect{6, 2, 17, 3}, 8));
    a->SetHelpCtx(1024);
    d->Insert(std::make_unique<Label>(Rect{1, 2, 6, 3}, "~о~т ", a));
    auto* b = d->Insert(std::make_unique<InputLine>(Rect{22, 2, 33, 3}, 8));
    b->SetHelpCtx(1025);
    d->Insert(std::make_unique<Label>(Rect{17, 2, 22, 3}, "~д~о ", b));
    d->Insert(std::make_unique<Button>(Rect{4, 6, 16, 8}, "Расчет", cmOK, okFlags));
    d->Insert(std::make_unique<Button>(Rect{20, 6, 35, 8}, "~З~апись", cmYes, bfNormal));
    return d;
}

}  // namespace tui::testing
