// The sequence of dialogs whose screens are kept as pictures.
#include "pictures.h"

#include <chrono>
#include <memory>

#include "model/Unit1.h"
#include "tui/terminal/memory_backend.h"
#include "ui/app.h"

namespace trafo::ui::pictures {

std::vector<Picture> TakeDialogPictures(const std::string& help_file) {
    Unit1::reset_state();
    auto backend = std::make_unique<tui::MemoryBackend>(80, 25);
    tui::MemoryBackend& term = *backend;
    TTutorApp app(std::move(backend));
    app.HelpFile = help_file;

    std::vector<Picture> out;
    auto shot = [&](const char* name) {
        term.Then([&out, &term, name] { out.push_back({name, term.Shown().ToString()}); });
    };
    term.Post(tui::Event::Command(cmOpenParam));
    shot("params.txt");
    term.Key(tui::kbEnter);
    shot("bounds.txt");
    term.Key(tui::kbEnter);
    shot("results.txt");
    term.Key(tui::kbEsc);
    term.Post(tui::Event::Command(cmPar));
    shot("options.txt");
    term.Keys({tui::kbTab, tui::kbTab, tui::kbDown, tui::kbDown, tui::kbEnter});  // steel
    term.Post(tui::Event::Command(cmOpenParam));
    term.Keys({tui::kbEnter, tui::kbEnter});  // the default B range goes above 0.3 T
    shot("induction_error.txt");
    term.Keys({tui::kbEnter, tui::kbEsc});
    term.Post(tui::Event::Command(cmPar));
    term.Keys({tui::kbTab, tui::kbTab, tui::kbUp, tui::kbUp, tui::kbEnter});  // ferrite again
    // An allowed rise of a tenth of a degree, which no point within the bounds keeps.
    app.ProgressDelay = std::chrono::hours(1);
    term.Post(tui::Event::Command(cmOpenParam));
    for (int line = 1; line < 17; ++line) term.Key(tui::kbDown);
    term.Type("0.1");
    term.Keys({tui::kbEnter, tui::kbEnter});
    shot("rise_exceeded.txt");
    term.Keys({tui::kbEnter, tui::kbEsc});
    app.Run();
    Unit1::reset_state();
    return out;
}

}  // namespace trafo::ui::pictures
