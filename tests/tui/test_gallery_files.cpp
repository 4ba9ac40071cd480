// The gallery's file and help menu: its sample help file reads without fault, and help opens
// at the application's current help context, also inside a dialog.
#include <gtest/gtest.h>

#include "gallery_files.h"
#include "tui/help/help_file.h"
#include "tui/terminal/memory_backend.h"

namespace tui {
namespace {

TEST(GalleryHelp, SampleFileIsWellFormedAndServesTheMenuContexts) {
    const HelpFile file{std::string(TRAFO_GALLERY_HELP)};
    ASSERT_TRUE(file.ok()) << file.message();
    for (std::uint16_t ctx : {0, 500, 503, 510, 512, 600, 601, 602})
        EXPECT_NE(file.Topic(ctx), nullptr) << ctx;
}

class HelpApp : public Application {
public:
    explicit HelpApp(std::unique_ptr<Backend> backend) : Application(std::move(backend)) { Init(); }
    void GetEvent(Event& e) override {
        Application::GetEvent(e);
        gallery_files::ServeHelp(*this, e);
    }
    void HandleEvent(Event& e) override {
        Application::HandleEvent(e);
        gallery_files::HandleCommand(*this, e);
    }
};

TEST(GalleryHelp, HelpInsideTheOpenDialogShowsItsTopic) {
    auto backend = std::make_unique<MemoryBackend>(80, 25);
    MemoryBackend* io = backend.get();
    HelpApp app(std::move(backend));
    io->Post(Event::Command(gallery_files::cmOpenFile));
    io->Post(Event::Command(cmHelp));
    std::string shown;
    io->Then([&] { shown = io->Shown().ToString(); });
    io->Keys({kbEsc, kbEsc});  // the help window, then the dialog
    app.Run();
    EXPECT_NE(shown.find(" Помощь "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Открыть файл"), std::string::npos);
    EXPECT_NE(shown.find("Диалог показывает папки и файлы"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tui
