// The interactive program: opens the terminal, builds the application on it, runs its event
// loop, restores the terminal.
#include <cstdio>
#include <exception>
#include <memory>

#include "ui/app.h"

int main() {
    std::unique_ptr<tui::Backend> terminal;
    if (const tui::Status opened = tui::OpenTerminal(terminal); !opened) {
        std::fprintf(stderr, "trafo: %s\n", opened.message().c_str());
        return 1;
    }
    try {
        trafo::ui::TTutorApp TutorApp(std::move(terminal));
        TutorApp.Run();
        TutorApp.Done();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trafo: %s\n", e.what());
        return 1;
    }
    return 0;
}
