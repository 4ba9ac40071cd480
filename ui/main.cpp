// The interactive program: reads its command line, opens the terminal, builds the application on
// it, runs its event loop, restores the terminal.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/i18n.h"
#include "run/file_writer.h"
#include "ui/app.h"
#include "ui/command_line.h"

namespace {

// Exit codes: done; no terminal or a failure; a wrong call.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kDone;
    // A write that failed left its reason in errno.
    const int err = errno ? errno : EIO;
    // The program's translator is the built-in Russian catalogue, whatever the locale.
    const std::string message = base::format(base::tr("Could not write the standard output: {1}."),
                                             {trafo::system_reason(err)});
    std::fprintf(stderr, "trafo: %s\n", message.c_str());
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const trafo::ui::CommandLine call =
        trafo::ui::ParseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
    switch (call.action) {
        case trafo::ui::CommandLine::Action::help:
            return Print(trafo::ui::HelpText());
        case trafo::ui::CommandLine::Action::version:
            return Print(trafo::ui::VersionText());
        case trafo::ui::CommandLine::Action::usage_error:
            std::fprintf(stderr, "trafo: %s\n%s", call.error.c_str(),
                         trafo::ui::UsageLine().c_str());
            return kUsage;
        case trafo::ui::CommandLine::Action::run:
            break;
    }
    std::unique_ptr<tui::Backend> terminal;
    if (const tui::Status opened = tui::OpenTerminal(terminal); !opened) {
        std::fprintf(stderr, "trafo: %s\n", opened.message().c_str());
        return kFailed;
    }
    try {
        trafo::ui::TTutorApp TutorApp(std::move(terminal));
        if (!call.file.empty()) TutorApp.OpenAtStart(call.file);
        TutorApp.Run();
        TutorApp.Done();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trafo: %s\n", e.what());
        return kFailed;
    }
    return kDone;
}
