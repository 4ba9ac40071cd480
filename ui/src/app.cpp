// The application shell. The dialogs run modally one after another inside the command handler;
// every modal loop fetches its events through GetEvent, so F1 opens help everywhere.
#include "ui/app.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/i18n.h"
#include "model/Unit1.h"
#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/texts.h"
#include "tui/application/progress_box.h"
#include "tui/files/file_names.h"
#include "tui/help/help_window.h"
#include "tui/terminal/palette.h"
#include "ui/MyObject.h"
#include "ui/command_line.h"
#include "ui/help_contexts.h"
#include "ui/help_location.h"

namespace trafo::ui {

using tui::Event;

namespace {

// The program's colours: the framework's standard application palette, whose entries 128 to 135
// are the help window's eight; it is used whatever the display can show.
const auto& CNewColor = tui::kAppPalette;

// The history list the three file dialogs share.
constexpr std::uint8_t kFileHistory = 100;

// A text record as the strings a dialog edits: copied out before the dialog, back after it.
template <std::size_t N>
struct Texts {
    // The record is tied to these strings and the dialog's edits come back in them. A Texts must
    // therefore stay in place, uncopied and unmoved, until the dialog has ended.
    std::array<std::string, N> s;
    tui::DataRecord record;

    explicit Texts(const TextRecord<N>& from) {
        for (std::size_t i = 0; i < N; ++i) {
            s[i] = from.fields[i].str();
            // The field's own maximum goes along with the text, as the length the record knows for
            // it.
            record.Text(s[i], from.fields[i].max_length());
        }
    }
    // The callers store whatever command ended the dialog, so this step does not itself tell OK
    // from Cancel.
    void store(TextRecord<N>& to) const {
        for (std::size_t i = 0; i < N; ++i) to.fields[i] = s[i];
    }
};

}  // namespace

// Init is called from this body because virtual calls made in the base class's constructor would
// not reach the overrides in this class. ProgramFolder is set by then.
TTutorApp::TTutorApp(std::unique_ptr<tui::Backend> backend)
    : tui::Application(std::move(backend)), ProgramFolder(executable_folder()) {
    Init();
}

tui::Palette TTutorApp::GetPalette() const { return CNewColor; }

void TTutorApp::InitMenuBar() {
    tui::Rect r = GetExtent();
    r.b.y = r.a.y + 1;
    // Each item gives its text, the key as shown, the key code, the command and the help context.
    // The shown key and the code are separate, so a change of shortcut needs both; "Параметры"
    // answers Alt+P without showing it.
    std::vector<tui::Menu> menus = {
        {"Работа с данными",
         hcDataMenu,
         {{"Считать данные из файла", "F3", tui::kbF3, tui::cmOpen, hcOpenFile},
          {"Записать данные в файл", "F2", tui::kbF2, tui::cmSave, hcSaveFile},
          {"Ввод данных с клавиатуры", "", tui::kbNoKey, cmOpenParam, hcEnterData}}},
        {"Настройки", hcSettings, {{"Па~р~аметры", "", tui::kbAltP, cmPar, hcSettings}}},
        {"Помощь",
         hcMainScreen,
         {{"О программе", "", tui::kbNoKey, cmAbout, hcMainScreen},
          {"Правила работы", "F1", tui::kbF1, tui::cmHelp, hcMainScreen}}},
        {"Выход", hcExit, {{"Выход ", "Alt+X", tui::kbAltX, tui::cmQuit, hcExit}}},
    };
    SetMenuBar(std::make_unique<tui::MenuBar>(r, std::move(menus)));
}

void TTutorApp::InitStatusLine() {
    tui::Rect r = GetExtent();
    r.a.y = r.b.y - 1;
    // One definition serves the help contexts 0 to 0xEFFF, which takes in the program's own, 1000
    // to 1041, so the line stays the same in every dialog.
    tui::StatusDef def{0,
                       0xEFFF,
                       {{"~F3~ Загрузка данных из файла", tui::kbF3, tui::cmOpen},
                        {"~F1~ Помощь", tui::kbF1, tui::cmHelp},
                        {"~ALT-X~ Выход", tui::kbAltX, tui::cmQuit}}};
    for (tui::StatusItem& k : tui::StdStatusKeys()) def.items.push_back(std::move(k));
    SetStatusLine(
        std::make_unique<tui::StatusLine>(r, std::vector<tui::StatusDef>{std::move(def)}));
}

// Help is served here rather than in HandleEvent because a modal dialog fetches its events through
// this method too. While HelpInUse is set, a further cmHelp is handed on as an ordinary command,
// so a help window does not open another over itself.
void TTutorApp::GetEvent(Event& event) {
    tui::Application::GetEvent(event);
    if (event.what != tui::evCommand || event.message.command != tui::cmHelp || HelpInUse) return;
    // The list of places is built anew for each request, so it follows the current directory if
    // that has changed since the start.
    tui::ServeHelpRequest(
        *this, event, help_locations(HelpFile, tui::CurrentDirectory(), ProgramFolder), HelpInUse);
}

// The base class goes first; an event it has used up is no longer a command and stops at the test
// below. Commands unknown here return uncleared from the default branch.
void TTutorApp::HandleEvent(Event& event) {
    tui::Application::HandleEvent(event);
    if (event.what != tui::evCommand) return;
    switch (event.message.command) {
        case tui::cmOpen:
            // DataEntry follows whatever came of OpenFile: after a cancelled or refused choice the
            // input dialog opens on the texts in Par. The file from the command line differs,
            // since a refused one ends with the message.
            OpenFile();
            DataEntry();
            break;
        case cmOpenParam:
            DataEntry();
            break;
        case tui::cmSave:
            SaveFileOut();
            break;
        case cmPar:
            Winpar();
            break;
        case cmAbout:
            DoAboutBox();
            break;
        case cmOpenAtStart:
            if (const Status st = read_input_file(StartFile, Par, MyBound); !st)
                ShowError(st.message());
            else
                DataEntry();
            break;
        default:
            return;
    }
    ClearEvent(event);
}

// The file is not read here. The path waits in StartFile until the event loop delivers
// cmOpenAtStart, so a message about it has a running screen to appear on.
void TTutorApp::OpenAtStart(const std::string& path) {
    StartFile = path;
    // Offered again by the file dialogs' history, as a name chosen there would be: only one that
    // the open dialog would take.
    const bool takes = tui::CheckFileName(tui::NormalizePath(path, tui::CurrentDirectory()),
                                          tui::FileDialogMode::open)
                           .ok();
    // There may be no history store, hence the null test. The path is checked in its full form but
    // is stored as it was given.
    if (tui::HistoryStore* store = Histories(); store && takes) store->Add(kFileHistory, path);
    PutEvent(Event::Command(cmOpenAtStart));
}

void TTutorApp::DoAboutBox() {
    tui::MessageBox(*this,
                    std::string("\x03Программа оптимизации  параметров трансформатора\x0d"
                                "\x03Броневые и тороидальные сердечники\x0d"
                                "\x03Версия ") +
                        ProgramVersion() + " для терминалов Linux",
                    tui::mfInformation | tui::mfOKButton);
}

// The lines become one text, with a carriage return between them and none before the first.
void TTutorApp::DoErrorBox() {
    std::string text;
    for (const char* line : kInductionErrorLines) {
        if (!text.empty()) text += '\x0d';
        text += '\x03';
        text += line;
    }
    tui::MessageBox(*this, text, tui::mfError | tui::mfOKButton);
}

// The message is passed as an argument and not as the format, so a percent sign in it, say from a
// file name, is shown as it is.
void TTutorApp::ShowError(const std::string& message) {
    tui::MessageBox(*this, "%s", message, tui::mfError | tui::mfOKButton);
}

// The loop is left by break when a calculation succeeds and by return when either dialog is
// cancelled. The other paths go round again, with params, bounds and to_bounds saying which dialog
// opens next and how.
void TTutorApp::DataEntry() {
    std::uint16_t km = tui::cmCancel;
    Opening params, bounds;
    bool to_bounds = false;  // straight back to the bounds dialog, past the input dialog
    for (;;) {
        if (!to_bounds) {
            ParamWindow(km, params);
            if (km != tui::cmOK) return;
        }
        // The shortcut holds for one round; a path that needs it again sets it below.
        to_bounds = false;
        WinBound(km, bounds);
        // The focus request is spent after one opening, while again is kept. After a refused
        // calculation, saving to a file thus reopens the dialog with the texts intact and the
        // focus on its first line.
        bounds.field = 0;
        if (km == tui::cmYes) {
            SaveFileInput();
            to_bounds = true;
            continue;
        }
        if (km != tui::cmOK) return;
        // A true result means that the bounds are refused, and the calculation is not started.
        if (Test(MyBound)) {
            DoErrorBox();
            bounds = {true, 2};  // Boundr1, the upper induction bound
            to_bounds = true;
            continue;
        }
        FieldRef refused;
        const Status st = Calculate(refused);
        if (st) break;
        // A stop is told from an error by its message alone, so both sides must use
        // kCalculationStopped through the same translation. Otherwise Esc would be reported as an
        // error.
        if (st.message() == base::tr(kCalculationStopped)) {
            // Stopped with Esc: back to the bounds as they were, nothing of it kept.
            bounds = {true, 0};
            to_bounds = true;
            continue;
        }
        // A field the calculation cannot use: say which, and take the user to it.
        ShowError(st.message());
        // A refused bound leads straight back to the bounds dialog. A refused input parameter
        // leads to the input dialog, and bounds.again then makes the bounds dialog that follows
        // keep the user's texts as well.
        if (refused.record == FieldRef::Record::bound) {
            bounds = {true, refused.index};
            to_bounds = true;
        } else {
            params = {true, refused.index};
            bounds.again = true;
        }
    }
    // No point within the bounds keeps the rise: said once, before the results.
    if (Report && Report->temperature.exceeded)
        tui::MessageBox(*this, "%s", RiseExceededText(*Report), tui::mfWarning | tui::mfOKButton);
    WinOut(km);
    // The results dialog has closed by now, so the file dialog opens after it and not on top of
    // it.
    if (km == tui::cmYes) SaveFileOut();
}

namespace {

// Gives the focus to the dialog's field-th input line (1-based), the one that carries that field
// of its data record; its text is selected when the dialog takes the focus.
void FocusField(tui::Group& dialog, int field) {
    int seen = 0;
    for (std::size_t i = 0; i < dialog.ChildCount(); ++i) {
        auto* line = dynamic_cast<tui::InputLine*>(dialog.ChildAt(i));
        // seen grows on input lines alone, as the null test comes first. It is at least 1 when
        // compared, so field 0 matches nothing and the dialog keeps its own first focus. In the
        // bounds dialog, field 2 is the upper bound of variable 0.
        if (line && ++seen == field) {
            line->Select();
            return;
        }
    }
}

}  // namespace

std::string RiseExceededText(const CalcReport& report) {
    // Both arrays count from 0: results[5] is the sixth result, the line MarksOf marks for the
    // temperature, and inputs[16] is the seventeenth input parameter.
    const std::string reached = report.results[5].text, allowed = report.inputs[16].text;
    std::string widen;
    // A toroidal core's design does not depend on Z: widening its range changes nothing.
    const int variables = report.options.F1 == 1 ? 4 : 5;
    for (int k = 0; k < variables; ++k) {
        const CalcReport::Position at = report.at_bound[static_cast<std::size_t>(k)];
        if (at == CalcReport::Position::inside) continue;
        const bool lower = at == CalcReport::Position::lower;
        if (!widen.empty()) widen += ", ";
        // Field names count from 1: for k = 1, a design at its lower bound names field 3 with
        // "lower", one at its upper bound field 4 with "raise".
        widen += base::format(lower ? base::tr("lower {1}") : base::tr("raise {1}"),
                              {bound_field_name(2 * k + (lower ? 1 : 2))});
    }
    // Nothing to widen means that the variables looked at are all inside their ranges. For a
    // toroidal core Z may still stand on a bound, as the loop stops before it.
    if (widen.empty())
        return base::format(base::tr("No point within the search bounds keeps the temperature "
                                     "rise within the allowed one: the best design reaches {1} "
                                     "degrees, {2} allowed. Check the input data and the bounds."),
                            {reached, allowed});
    return base::format(base::tr("No point within the search bounds keeps the temperature rise "
                                 "within the allowed one: the best design reaches {1} degrees, "
                                 "{2} allowed. Widen the bounds it stands on: {3}."),
                        {reached, allowed, widen});
}

std::string GroupDigits(long value) {
    // The sign is split off so that it does not count as a digit when grouping.
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in when the digits left, this one included, are a multiple of three. For
        // 7555072 that is at i = 1 (6 left) and i = 4 (3 left); i > 0 keeps 555072 from starting
        // with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string ProgressText(const CalcProgress& progress, std::chrono::seconds elapsed) {
    const long total = static_cast<long>(elapsed.count());
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as 1:02:05; 65 seconds
    // are shown as 1:05. Minutes are padded to two digits when hours stand before them.
    const long hours = total / 3600, minutes = total / 60 % 60, seconds = total % 60;
    char clock[32];
    if (hours > 0)
        std::snprintf(clock, sizeof clock, "%ld:%02ld:%02ld", hours, minutes, seconds);
    else
        std::snprintf(clock, sizeof clock, "%ld:%02ld", minutes, seconds);
    return "Поиск " + std::to_string(progress.run) +
           " из 9, вычислений: " + GroupDigits(progress.evaluations) + "\rПрошло времени: " + clock;
}

Status TTutorApp::Calculate(FieldRef& refused) {
    // A wide search range can take minutes: after a moment a box says how far the nine runs
    // have got, and Esc stops them.
    tui::ProgressBox box(*this, "Расчет", ProgressDelay);
    CalcControl control;
    control.progress_interval = 2048;
    // What Update returns goes back to the calculation as the callback's answer, which is how Esc
    // in the box reaches it. The box is captured by reference and outlives the call to Equals.
    control.progress = [&](const CalcProgress& p) {
        return box.Update(
            ProgressText(p, std::chrono::duration_cast<std::chrono::seconds>(box.Elapsed())));
    };
    CalcReport report;
    const Status st = Equals(Par, MyBound, Res, &report, control, &refused);
    // Report is replaced on success alone. A refused or stopped run leaves the previous one in
    // place, because Report has to describe the calculation that last filled Res.
    if (st) Report = std::move(report);
    return st;
}

// The defaults must go in before Texts copies Par, or the dialog would not show them. On a
// reopening they are skipped, so that a first field the user left empty stays empty.
void TTutorApp::ParamWindow(std::uint16_t& km, Opening how) {
    if (!how.again) fill_default_params(Par);
    Texts<18> texts(Par);
    auto dialog = std::make_unique<tParamDialog>();
    // The focus is set while the pointer is still held here; the next step hands the dialog over
    // to ExecuteDialog.
    FocusField(*dialog, how.field);
    km = ExecuteDialog(std::move(dialog), &texts.record);
    texts.store(Par);
}

// This works as ParamWindow does, on the ten bounds. Their order in MyBound is that of the
// dialog's lines, a lower bound followed by its upper one.
void TTutorApp::WinBound(std::uint16_t& km, Opening how) {
    if (!how.again) fill_default_bounds(MyBound);
    Texts<10> texts(MyBound);
    auto dialog = std::make_unique<tParamBDialog>();
    FocusField(*dialog, how.field);
    km = ExecuteDialog(std::move(dialog), &texts.record);
    texts.store(MyBound);
}

void TTutorApp::WinOut(std::uint16_t& km) {
    // The comparison serves as the index: 1 when the option equals 1, otherwise 0.
    const std::string S1 = kCriterionText[Unit1::state.F2 == 1];
    const std::string S2 = kResultTitle[Unit1::state.F1 == 1];
    // These are copies for display and are not stored back, so Res stays as the calculation left
    // it. With no Report, the marks are all zero and none is drawn.
    Texts<18> texts(Res);
    const ResultMarks marks = Report ? MarksOf(*Report) : ResultMarks{};
    km = ExecuteDialog(std::make_unique<tOutDialog>(S1, S2, marks), &texts.record);
}

void TTutorApp::Winpar() {
    // The options are bytes but the record takes 16-bit words, so they pass through local copies.
    // These also keep a cancelled dialog from changing the options.
    std::uint16_t Zap1 = Unit1::state.F1, Zap2 = Unit1::state.F2, Zap3 = Unit1::state.F3;
    tui::DataRecord record;
    record.Word(Zap1).Word(Zap2).Word(Zap3);
    if (ExecuteDialog(std::make_unique<tParDialog>(), &record) == tui::cmOK) {
        Unit1::state.F1 = static_cast<std::uint8_t>(Zap1);
        Unit1::state.F2 = static_cast<std::uint8_t>(Zap2);
        Unit1::state.F3 = static_cast<std::uint8_t>(Zap3);
    }
}

// initial is a mask such as "*.inp" or a name. FileName holds it even when the result is false, so
// callers must test the result before using the name.
bool TTutorApp::ChooseFile(const std::string& initial, const std::string& title,
                           std::uint16_t options, std::string& FileName) {
    FileName = initial;
    tui::DataRecord record;
    record.Text(FileName);
    const std::uint16_t km = ExecuteDialog(
        std::make_unique<TMyFileDialog>("*.*", title, "Имя", options, kFileHistory), &record);
    return km != tui::cmCancel;
}

void TTutorApp::OpenFile() {
    std::string FileName;
    if (!ChooseFile("*.inp", "Открыть файл", tui::fdOpenButton, FileName)) return;
    if (const Status st = read_input_file(FileName, Par, MyBound); !st) ShowError(st.message());
}

// DataEntry calls this after WinBound has stored its texts, so the file gets the bounds as last
// edited, before any check by the calculation.
void TTutorApp::SaveFileInput() {
    std::string FileName;
    if (!ChooseFile("*.inp", "Сохранить в файл", tui::fdOkButton, FileName)) return;
    if (const Status st = write_input_file(FileName, Par, MyBound); !st) ShowError(st.message());
}

void TTutorApp::SaveFileOut() {
    bool any = false;
    // Res counts from 1 here. One filled field is enough to go on; with all 18 empty the user gets
    // the message before being asked for a file name.
    for (std::size_t k = 1; k <= 18; ++k) any = any || !Res[k].str().empty();
    if (!any) {
        tui::MessageBox(*this, kNoResultsYet, tui::mfInformation | tui::mfOKButton);
        return;
    }
    std::string FileName;
    if (!ChooseFile("*.out", "Сохранить в файл", tui::fdOkButton, FileName)) return;
    if (const Status st = write_results_file(FileName, Res); !st) ShowError(st.message());
}

}  // namespace trafo::ui
