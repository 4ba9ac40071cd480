// The program's dialogs: each builds its form in its constructor; running them is the
// application object's business.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "run/calculation.h"
#include "tui/application/tui.h"
#include "tui/files/file_dialog.h"
#include "tui/files/file_names.h"

namespace trafo::ui {

// A dialog of input lines and buttons: Up and Down move between its input lines in tab order,
// stopping at the first and the last, and never onto a button (Up from one goes to the last line).
class tLinesDialog : public tui::Dialog {
public:
    using tui::Dialog::Dialog;
    void HandleEvent(tui::Event& event) override;
};

// Input parameters: eighteen lines over the whole desktop.
class tParamDialog : public tLinesDialog {
public:
    tParamDialog();
};

// Search bounds of the five design variables.
class tParamBDialog : public tLinesDialog {
public:
    tParamBDialog();
};

// What the results dialog marks in the blank cell between a value and its unit: B, j, X, Y, Z on
// the lower or upper bound of its search range, the temperature rise at the allowed one or above
// it. One mark (or 0, none) per result row.
using ResultMarks = std::array<char32_t, 18>;
inline constexpr char32_t kMarkLower = U'▼';     // on the lower bound of its range
inline constexpr char32_t kMarkUpper = U'▲';     // on the upper bound; t: at the allowed rise
inline constexpr char32_t kMarkExceeded = U'!';  // t above the allowed rise
ResultMarks MarksOf(const CalcReport& report);

// Results, read-only, under a title naming the core type and a line naming the criterion.
class tOutDialog : public tui::Dialog {
public:
    tOutDialog(const std::string& S, const std::string& MTitle, const ResultMarks& marks = {});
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
