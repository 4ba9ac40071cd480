// How long the file dialog's listing takes on a large folder, and the help reader on a large
// help file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tui/files/dir_listing.h"
#include "tui/help/help_file.h"

namespace {

// A temporary folder that lives as long as the object: the constructor fills it and the destructor
// removes it with its contents. path() ends in a slash, so names are appended directly.
class Folder {
public:
    explicit Folder(int files) {
        std::string templ =
            (std::filesystem::temp_directory_path() / "trafo-bench-XXXXXX").native();
        // mkdtemp writes the final name over the X's in templ itself, so templ is read only after
        // the call. An empty path_ tells the destructor that there is nothing to remove.
        path_ = ::mkdtemp(templ.data()) ? templ + "/" : std::string();
        for (int i = 0; i < files; ++i) {
            // The three extensions take turns: 200 files give 67 .inp, 67 .out and 66 .txt.
            const std::string ext = i % 3 == 0 ? ".inp" : (i % 3 == 1 ? ".out" : ".txt");
            std::ofstream(path_ + "Расчёт_" + std::to_string(i) + ext) << i;
        }
        // One subfolder for every 20 files: 10 for 200, 100 for 2000.
        for (int i = 0; i < files / 20; ++i)
            std::filesystem::create_directory(path_ + "folder_" + std::to_string(i));
    }
    ~Folder() {
        // With an error_code a failed removal is not thrown as a filesystem error out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_ReadDirectory(benchmark::State& state) {
    const Folder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const tui::DirListing l = tui::ReadDirectory(folder.path(), "*.INP");
        benchmark::DoNotOptimize(l.entries.data());
    }
    // Counts the files only, not the subfolders.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDirectory)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ParseAndWrapHelp(benchmark::State& state) {
    std::string text;
    for (int t = 0; t < state.range(0); ++t) {
        text += ".topic " + std::to_string(t) + " Тема номер " + std::to_string(t) + "\n";
        for (int p = 0; p < 5; ++p)
            text += "Абзац текста справки, в котором есть {ссылка:" +
                    std::to_string((t + 1) % state.range(0)) +
                    "} на следующую тему и немного слов для переноса строк.\n\n";
    }
    for (auto _ : state) {
        // Each round parses the whole text but wraps only the last topic, to width 60. back()
        // needs at least one topic, which the arguments 50 and 500 ensure.
        const tui::HelpParse p = tui::ParseHelp(text);
        const tui::WrappedTopic w = tui::WrapTopic(p.document.topics.back(), 60);
        benchmark::DoNotOptimize(w.lines.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndWrapHelp)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
