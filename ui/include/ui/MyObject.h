// The program's dialogs: each builds its form in its constructor; running them is the
// application object's business.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tui/application/tui.h"
#include "tui/files/file_dialog.h"
#include "tui/files/file_names.h"

namespace trafo::ui {

// Input parameters: eighteen lines over the whole desktop.
class tParamDialog : public tui::Dialog {
public:
    tParamDialog();
};

// Search bounds of the five design variables.
class tParamBDialog : public tui::Dialog {
public:
    tParamBDialog();
};

// Results, read-only, under a title naming the core type and a line naming the criterion.
class tOutDialog : public tui::Dialog {
public:
    tOutDialog(const std::string& S, const std::string& MTitle);
};

// Calculation options: core type, criterion, core material.
class tParDialog : public tui::Dialog {
public:
    tParDialog();
};

// File selection: the framework's file dialog in its standard layout, with the program's title,
// label, buttons and history list.
class TMyFileDialog : public tui::FileDialog {
public:
    TMyFileDialog(const std::string& AWildCard, const std::string& ATitle,
                  const std::string& InputName, std::uint16_t Aoptions, std::uint8_t historyiD);
};

// The directory the file dialogs start in: the current one, ending in "/" (a root stays "/").
std::string GetCurDir();

}  // namespace trafo::ui
