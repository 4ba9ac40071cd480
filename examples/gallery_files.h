// The file dialog and the help window in the gallery: a "Файлы" menu, the F1 status key, and
// the handlers the gallery's application calls.
#pragma once

#include <cstdint>

#include "tui/application/tui.h"

namespace gallery_files {

enum : std::uint16_t {
    cmOpenFile = 150,
    cmSaveFile = 151,
};

// Help contexts of the menu's items; the sample help file has a topic for each.
enum : std::uint16_t {
    hcFilesMenu = 600,
    hcOpenFile = 601,
    hcSaveFile = 602,
};

tui::Menu FilesMenu();
// "~F1~ Помощь", sending cmHelp; status keys work inside dialogs too.
tui::StatusItem HelpStatusItem();

// Runs the file dialogs for the menu's commands; true (event cleared) when it served one.
bool HandleCommand(tui::Application& app, tui::Event& event);

// For the application's GetEvent: the framework's context help (ServeHelpRequest) on the
// gallery's sample help file.
void ServeHelp(tui::Application& app, tui::Event& event);

}  // namespace gallery_files
