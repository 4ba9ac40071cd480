// The interactive program: builds the application, runs its event loop, restores the terminal.
#include <cstdio>
#include <exception>

#include "ui/app.h"

int main() {
    try {
        trafo::ui::TTutorApp TutorApp;
        TutorApp.Run();
        TutorApp.Done();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trafo: %s\n", e.what());
        return 1;
    }
    return 0;
}
