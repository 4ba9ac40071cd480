// The application object: menu bar, status line, context help, and the command flows that lead
// from the dialogs through the calculation to the results and the data files.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "run/calculation.h"
#include "run/records.h"
#include "run/status.h"
#include "tui/application/tui.h"

namespace trafo::ui {

// The program's own commands.
enum : std::uint16_t {
    cmOpenParam = 1009,
    cmPar = 1111,
    cmAbout = 270,
    cmOpenAtStart = 1010,  // the file named on the command line, posted before the loop
};

// How the input or the bounds dialog opens. Ordinarily it fills in its defaults when its first
// field is empty. Opened again after a refused calculation it shows its texts exactly as the user
// left them, with the focus on the refused field (1-based, 0 for none: the first line) and that
// field's text selected.
struct Opening {
    bool again = false;
    int field = 0;
};

// A count with its digits grouped by threes: 7555072 as "7 555 072".
std::string GroupDigits(long value);
// What the progress box of a calculation says: the run, the evaluations so far and the time
// elapsed (minutes and seconds, hours in front when there are any).
std::string ProgressText(const CalcProgress& progress, std::chrono::seconds elapsed);

// Said by F2 before any calculation, instead of writing a report of empty lines.
inline constexpr const char* kNoResultsYet =
    "Результатов еще нет: сначала выполните расчет («Ввод данных с клавиатуры» или F3).";

// What is said before the results of a calculation whose best design is above the allowed
// temperature rise: the rise it reaches, the allowed one, and the bounds it stands on, to widen.
std::string RiseExceededText(const CalcReport& report);

class TTutorApp : public tui::Application {
public:
    // On the terminal (tui::OpenTerminal), or on an in-memory one in the tests.
    explicit TTutorApp(std::unique_ptr<tui::Backend> backend);

    void GetEvent(tui::Event& event) override;
    tui::Palette GetPalette() const override;
    void HandleEvent(tui::Event& event) override;
    void InitMenuBar() override;
    void InitStatusLine() override;

    void DoAboutBox();
    void DoErrorBox();

    // Starts with `path` loaded, as if chosen with F3: the input parameters dialog opens on its
    // data; a refused file is said over the main screen. Called before Run.
    void OpenAtStart(const std::string& path);

    // Command flows and the dialogs they run; each dialog's ending command comes back in km.
    void DataEntry();
    // The calculation of Par and MyBound into Res, with a progress box that Esc stops.
    trafo::Status Calculate(FieldRef& refused);
    void ParamWindow(std::uint16_t& km, Opening how = {});
    void WinBound(std::uint16_t& km, Opening how = {});
    void WinOut(std::uint16_t& km);
    void Winpar();
    void OpenFile();
    void SaveFileInput();
    void SaveFileOut();

    // The texts the user edits and reads.
    TPar Par;
    TMyBound MyBound;
    TRes Res;
    // The whole of the last calculation that filled Res: what the results dialog marks.
    std::optional<CalcReport> Report;

    // How long a calculation runs before its progress box appears.
    std::chrono::milliseconds ProgressDelay{500};

    // Name of the help file, looked up in the current directory, then in the installation's
    // share/trafo/ beside ProgramFolder (help_location.h).
    std::string HelpFile = "myhelp.hlp";
    std::string ProgramFolder;

private:
    // Runs the file selection dialog; false when it was cancelled.
    bool ChooseFile(const std::string& initial, const std::string& title, std::uint16_t options,
                    std::string& FileName);
    void ShowError(const std::string& message);
    bool HelpInUse = false;
    std::string StartFile;
};

}  // namespace trafo::ui
