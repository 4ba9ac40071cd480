// The gallery's file and help menu: open and save dialogs, context help from gallery.hlp.txt.
#include "gallery_files.h"

#include <string>

#include "tui/files/file_dialog.h"
#include "tui/help/help_window.h"
#include "tui/terminal/texts.h"

namespace gallery_files {

using namespace tui;

namespace {

// Opening and saving share this list; its number differs from the controls dialog's kNameHistory,
// which is 1.
constexpr std::uint8_t kFileHistory = 2;

#ifdef TRAFO_GALLERY_HELP
constexpr const char* kHelpPath = TRAFO_GALLERY_HELP;
#else
// `make gallery` runs from the project's root.
constexpr const char* kHelpPath = "examples/gallery.hlp.txt";
#endif

// The help context goes on the dialog, its name line and its list alike, and before the move,
// after which the pointer is empty. The choice comes back in name through the record and is only
// shown: no file is read or written here.
void ChooseFile(Application& app, const char* title, std::uint16_t options, std::uint16_t helpCtx) {
    auto dialog = std::make_unique<FileDialog>("*.*", title, "Имя", options, kFileHistory);
    dialog->SetHelpCtx(helpCtx);
    dialog->NameLine()->SetHelpCtx(helpCtx);
    dialog->List()->SetHelpCtx(helpCtx);
    std::string name = "*.*";
    DataRecord record;
    record.Text(name);
    if (app.ExecuteDialog(std::move(dialog), &record) == cmCancel) return;
    MessageBox(app, "\x03Выбран файл\r\x03%s", DisplayName(name), mfInformation | mfOKButton);
}

// Kept outside ServeHelp because it must last from one call to the next; ServeHelpRequest receives
// it each time.
bool help_in_use = false;

}  // namespace

Menu FilesMenu() {
    return {"Файлы",
            hcFilesMenu,
            {{"~О~ткрыть...", "", kbNoKey, cmOpenFile, hcOpenFile},
             {"~С~охранить как...", "", kbNoKey, cmSaveFile, hcSaveFile},
             {"Сп~р~авка", "F1", kbNoKey, cmHelp, hcFilesMenu}}};
}

StatusItem HelpStatusItem() { return {"~F1~ Помощь", kbF1, cmHelp}; }

// A cancelled dialog still counts as served. Other commands return false with the event untouched,
// so GalleryApp goes on to its own switch.
bool HandleCommand(Application& app, Event& event) {
    if (event.what != evCommand) return false;
    switch (event.message.command) {
        case cmOpenFile:
            ChooseFile(app, "Открыть файл", fdOpenButton, hcOpenFile);
            break;
        case cmSaveFile:
            ChooseFile(app, "Сохранить файл", fdOkButton | fdReplaceButton, hcSaveFile);
            break;
        default:
            return false;
    }
    event.what = evNothing;
    return true;
}

void ServeHelp(Application& app, Event& event) {
    ServeHelpRequest(app, event, kHelpPath, help_in_use);
}

}  // namespace gallery_files
