// The forms of the five dialogs, control by control at their fixed places. Insertion order is
// tab order and the order in which the data records map onto the input lines.
#include "ui/MyObject.h"

#include <vector>

#include "run/texts.h"
#include "ui/help_contexts.h"

namespace trafo::ui {

using tui::Rect;

namespace {

// Each Rect is {left, top, right, bottom} in the dialog's own cells, right and bottom excluded:
// {33, 1, 44, 2} is one row high and 44 - 33 = 11 cells wide. A row's index serves as its index in
// kParams and as its offset from hcParamLine, so the three tables must keep one order.
struct ParamRow {
    Rect label, line, unit;  // unit empty when the row has none
};

// Rows of the input parameters dialog: label, input line (11 wide), unit label.
const ParamRow kParamRows[18] = {
    {{1, 1, 33, 2}, {33, 1, 44, 2}, {}},
    {{1, 2, 39, 3}, {39, 2, 50, 3}, {}},
    {{1, 3, 42, 4}, {42, 3, 53, 4}, {}},
    {{1, 4, 38, 5}, {38, 4, 49, 5}, {}},
    {{1, 5, 33, 6}, {33, 5, 44, 6}, {44, 5, 54, 6}},
    {{1, 6, 22, 7}, {22, 6, 33, 7}, {33, 6, 43, 7}},
    {{1, 7, 47, 8}, {47, 7, 58, 8}, {}},
    {{1, 8, 32, 9}, {32, 8, 43, 9}, {43, 8, 53, 9}},
    {{1, 9, 31, 10}, {31, 9, 42, 10}, {42, 9, 52, 10}},
    {{1, 10, 56, 11}, {56, 10, 67, 11}, {}},
    {{1, 11, 55, 12}, {55, 11, 66, 12}, {}},
    {{1, 12, 43, 13}, {43, 12, 54, 13}, {54, 12, 64, 13}},
    {{1, 13, 21, 14}, {21, 13, 32, 14}, {32, 13, 42, 14}},
    {{1, 14, 35, 15}, {35, 14, 46, 15}, {46, 14, 56, 15}},
    {{1, 15, 43, 16}, {43, 15, 54, 16}, {55, 15, 73, 16}},
    {{1, 16, 36, 17}, {36, 16, 47, 17}, {47, 16, 57, 17}},
    {{1, 17, 13, 18}, {13, 17, 24, 18}, {24, 17, 34, 18}},
    {{1, 18, 20, 19}, {20, 18, 31, 19}, {31, 18, 41, 19}},
};

// The group owns the new line; the pointer returned is for linking labels to it. Calls must be
// made in the order of the data record's fields, since a line has no other tie to its field.
tui::InputLine* input(tui::Group& g, const Rect& r, std::size_t max, std::uint16_t ctx) {
    auto* line = g.Insert(std::make_unique<tui::InputLine>(r, max));
    line->SetHelpCtx(ctx);
    return line;
}

// link is the control the label belongs to, so that control has to be inserted first. Headings,
// which stand over a pair of lines, leave it null.
void label(tui::Group& g, const Rect& r, const std::string& text, tui::View* link = nullptr) {
    g.Insert(std::make_unique<tui::Label>(r, text, link));
}

// cmd is the command that comes back to the caller when the button ends the dialog. Without ctx
// the button gets hcNoContext, the same value as hcMainScreen.
tui::Button* button(tui::Group& g, const Rect& r, const std::string& title, std::uint16_t cmd,
                    std::uint8_t flags, std::uint16_t ctx = tui::hcNoContext) {
    auto* b = g.Insert(std::make_unique<tui::Button>(r, title, cmd, flags));
    b->SetHelpCtx(ctx);
    return b;
}

}  // namespace

// Plain Up and Down are taken here, before the base dialog sees them. With a modifier held they go
// on to the base like other events.
void tLinesDialog::HandleEvent(tui::Event& event) {
    if (event.what == tui::evKeyDown && event.key.mods == 0 &&
        (event.key.code == tui::kbDown || event.key.code == tui::kbUp)) {
        const bool down = event.key.code == tui::kbDown;
        // The input lines in tab order, and where the focus stands among them (none: a button).
        std::vector<tui::View*> lines;
        std::size_t at = 0;
        bool on_line = false;
        for (std::size_t i = 0; i < ChildCount(); ++i) {
            tui::View* v = ChildAt(i);
            // Labels, buttons and lines that cannot take the focus are left out, so a step of one
            // in this list lands on a line that can be selected.
            if (!dynamic_cast<tui::InputLine*>(v) || !v->CanFocus()) continue;
            // The size before push_back is the index this line is about to get: on the third
            // usable line, at becomes 2. Without on_line a button could not be told from the first
            // line, as both leave at at 0.
            if (v == Current()) at = lines.size(), on_line = true;
            lines.push_back(v);
        }
        // Never onto a button, where Enter would end the dialog: the first and the last line
        // stop the focus, and from a button Up goes back to the last line.
        if (!lines.empty()) {
            if (!on_line) {
                if (!down) lines.back()->Select();
            } else if (down ? at + 1 < lines.size() : at > 0) {
                // With 18 lines and at = 17, Down fails the test 18 < 18 and the focus stays. The
                // test at > 0 also keeps the unsigned at - 1 from wrapping round on the first
                // line.
                lines[down ? at + 1 : at - 1]->Select();
            }
        }
        // The key is used up even when the focus did not move; otherwise the base dialog could act
        // on the arrow and take the focus to a button.
        ClearEvent(event);
        return;
    }
    tui::Dialog::HandleEvent(event);
}

// The loop inserts each input line before its label and unit, because both link to it. Lines come
// out in the order of kParams, which is the order in which ParamWindow lays the 18 texts into the
// record.
tParamDialog::tParamDialog() : tLinesDialog(Rect{0, 0, 80, 23}, "Входные параметры") {
    SetFlags(tui::wfMove | tui::wfClose);
    for (int i = 0; i < 18; ++i) {
        const ParamRow& row = kParamRows[i];
        // The contexts run from 1006 for i = 0 to 1023 for i = 17, just below hcBoundLine at 1024;
        // a further row would collide with the bounds dialog.
        auto* line = input(*this, row.line, 8, static_cast<std::uint16_t>(hcParamLine + i));
        label(*this, row.label, kParams[i].label, line);
        if (!row.unit.Empty()) label(*this, row.unit, kParams[i].unit, line);
    }
    // DataEntry goes on to the bounds dialog on cmOK and leaves the flow on any other command.
    button(*this, {10, 20, 20, 22}, "Далее", tui::cmOK, tui::bfDefault);
    button(*this, {50, 20, 65, 22}, tui::texts::kCancel, tui::cmCancel, tui::bfNormal);
}

// The ten lines are inserted as lower, upper for variables 0 to 4. Counted from 1, variable k has
// its lower bound in field 2k + 1 and its upper one in 2k + 2, the numbering that DataEntry and
// RiseExceededText rely on.
tParamBDialog::tParamBDialog()
    : tLinesDialog(Rect{0, 0, 60, 20}, "Границы варьируемых параметров") {
    SetOptions(tui::ofCentered);
    SetFlags(tui::wfMove);  // no close icon; Esc still cancels
    struct Pair {
        int row;  // of the input lines
        const char* unit;
    };
    // Headings stand above their pair of lines; X, Y and Z have no unit.
    label(*this, {1, 1, 38, 2}, kBounds[0].heading);
    const Pair pairs[5] = {{2, "[Тл]"}, {4, "[А/мм^2]"}, {8, ""}, {10, ""}, {12, ""}};
    for (int k = 0; k < 5; ++k) {
        // Headings come in between the pairs, but since they are labels they do not shift the
        // count of input lines.
        if (k == 1) label(*this, {1, 3, 45, 4}, kBounds[1].heading);
        if (k == 2) {
            label(*this, {1, 5, 45, 6}, "Диапазоны поиска оптимальных относительных ");
            label(*this, {1, 6, 45, 7}, "размеров:");
            label(*this, {1, 7, 45, 8}, kBounds[2].heading);
        }
        if (k == 3) label(*this, {1, 9, 45, 10}, kBounds[3].heading);
        if (k == 4) label(*this, {1, 11, 45, 12}, kBounds[4].heading);
        const int y = pairs[k].row;
        // For k = 4 this gives 1032 for the lower line and 1033 for the upper one, and the save
        // button follows at 1034.
        const auto ctx = static_cast<std::uint16_t>(hcBoundLine + 2 * k);
        auto* lower = input(*this, {4, y, 15, y + 1}, 8, ctx);
        label(*this, {1, y, 4, y + 1}, "от ", lower);
        auto* upper = input(*this, {18, y, 29, y + 1}, 8, static_cast<std::uint16_t>(ctx + 1));
        label(*this, {15, y, 18, y + 1}, "до ", upper);
        // An empty unit starts with its terminator, so X, Y and Z get no unit label. The unit
        // stands once per pair, after the upper line.
        if (*pairs[k].unit) label(*this, {29, y, 39, y + 1}, pairs[k].unit, upper);
    }
    button(*this, {10, 16, 20, 18}, "Расчет", tui::cmOK, tui::bfDefault);
    // cmYes ends this dialog too: DataEntry writes the file and then opens the dialog again.
    button(*this, {24, 16, 42, 18}, "Запись в файл", tui::cmYes, tui::bfNormal, hcBoundsSave);
    button(*this, {45, 16, 55, 18}, tui::texts::kCancel, tui::cmCancel, tui::bfNormal);
}

namespace {

// max is the text length given to the input line, separate from its width on the screen: 8 in 11
// cells, or 15 in 15 to 17 cells.
struct OutRow {
    Rect line;
    std::size_t max;
    Rect label, unit;
};

// Entry 0 is result 1. The first six entries are the ones MarksOf can mark: five variables, then
// the temperature rise at index 5. Reordering rows means reordering kResults and the marks with
// them.
const OutRow kOutRows[18] = {
    {{33, 2, 48, 3}, 15, {1, 2, 33, 3}, {48, 2, 58, 3}},
    {{31, 3, 48, 4}, 15, {1, 3, 31, 4}, {48, 3, 58, 4}},
    {{4, 5, 15, 6}, 8, {1, 5, 4, 6}, {}},
    {{19, 5, 30, 6}, 8, {16, 5, 19, 6}, {}},
    {{35, 5, 46, 6}, 8, {32, 5, 35, 6}, {}},
    {{13, 6, 30, 7}, 15, {1, 6, 13, 7}, {30, 6, 40, 7}},
    {{39, 7, 56, 8}, 15, {1, 7, 39, 8}, {56, 7, 66, 8}},
    {{25, 8, 42, 9}, 15, {1, 8, 25, 9}, {56, 8, 66, 9}},
    {{5, 10, 22, 11}, 15, {1, 10, 5, 11}, {}},  // am: its unit follows bm
    {{20, 10, 37, 11}, 15, {16, 10, 20, 11}, {37, 10, 47, 11}},
    {{18, 11, 35, 12}, 15, {1, 11, 18, 12}, {35, 11, 45, 12}},
    {{37, 12, 54, 13}, 15, {1, 12, 37, 13}, {54, 12, 64, 13}},
    {{27, 13, 44, 14}, 15, {1, 13, 27, 14}, {44, 13, 54, 14}},
    {{18, 15, 35, 16}, 15, {1, 15, 18, 16}, {}},
    {{50, 15, 67, 16}, 15, {35, 15, 50, 16}, {}},
    {{33, 16, 50, 17}, 15, {1, 16, 33, 17}, {51, 16, 56, 17}},
    {{17, 17, 34, 18}, 15, {1, 17, 17, 18}, {34, 17, 44, 18}},
    {{24, 18, 41, 19}, 15, {1, 18, 24, 19}, {41, 18, 51, 19}},
};

// These are the screen rows 4, 9 and 14 that kOutRows leaves free. The constructor indexes this
// array by caption number, so it needs at least as many entries as kResultCaptions.
const Rect kCaptionRects[3] = {{1, 4, 40, 5}, {1, 9, 40, 10}, {1, 14, 40, 15}};

// One mark in the colour of the input line whose last, always blank, cell it covers.
class ResultMark : public tui::View {
public:
    ResultMark(const Rect& bounds, char32_t mark) : tui::View(bounds), mark_(mark) {}
    tui::Palette GetPalette() const override {
        // GetColor(1) looks up the first entry here, which leads to the dialog's colour for input
        // text. The array is static so that it outlives the call.
        static constexpr std::array<std::uint8_t, 1> kPalette = {tui::dc::InputText};
        return kPalette;
    }
    void Draw(tui::Canvas& canvas) override { canvas.Put(0, 0, mark_, GetColor(1)); }

private:
    char32_t mark_;
};

}  // namespace

// A mark of 0 means none, which is what a variable inside its range keeps. Indices 0 to 4 come
// from at_bound and index 5 from the temperature.
ResultMarks MarksOf(const CalcReport& report) {
    ResultMarks marks{};
    for (std::size_t k = 0; k < report.at_bound.size(); ++k) {
        if (report.at_bound[k] == CalcReport::Position::lower) marks[k] = kMarkLower;
        if (report.at_bound[k] == CalcReport::Position::upper) marks[k] = kMarkUpper;
    }
    // A rise that reaches the allowed limit without passing it gets the same mark as a variable at
    // its upper bound; one above the limit gets its own. With the limit inactive the line stays
    // unmarked.
    if (report.temperature.limit_active)
        marks[5] = report.temperature.exceeded ? kMarkExceeded : kMarkUpper;
    return marks;
}

// The values are not set here: ExecuteDialog fills the 18 lines from the data record in insertion
// order. The marks are not input lines and take no field of it.
tOutDialog::tOutDialog(const std::string& S, const std::string& MTitle, const ResultMarks& marks)
    : tui::Dialog(Rect{0, 0, 70, 22}, MTitle) {
    SetFlags(tui::wfMove | tui::wfClose);
    SetOptions(tui::ofCentered);
    Insert(std::make_unique<tui::StaticText>(Rect{2, 1, 48, 2}, kCriterionPrefix + S));
    // caption moves on only when its row is reached, so kResultCaptions must be sorted by
    // before_row. One out of order would not match and would hold back those after it.
    std::size_t caption = 0;
    for (int k = 1; k <= 18; ++k) {
        if (caption < kResultCaptions.size() && kResultCaptions[caption].before_row == k) {
            label(*this, kCaptionRects[caption], kResultCaptions[caption].text);
            ++caption;
        }
        const OutRow& row = kOutRows[k - 1];
        auto line = std::make_unique<tui::InputLine>(row.line, row.max);
        // The results are for reading, so the line is disabled before it joins the dialog.
        line->SetState(tui::sfDisabled, true);
        // The move leaves line null; shown points to the same object, now owned by the dialog.
        auto* shown = Insert(std::move(line));
        label(*this, row.label, kResults[k - 1].label, shown);
        if (!row.unit.Empty()) label(*this, row.unit, kResults[k - 1].unit, shown);
    }
    button(*this, {15, 19, 25, 21}, "Выход", tui::cmOK, tui::bfDefault, hcResultsExit);
    button(*this, {35, 19, 55, 21}, "Записать в файл", tui::cmYes, tui::bfNormal, hcResultsSave);
    // Above everything, in the last cell of a value's line: the line never shows text there
    // (its values are shorter than the line), and nothing the dialog shows moves.
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (!marks[k]) continue;
        const Rect& line = kOutRows[k].line;
        // For result 1, whose line is {33, 2, 48, 3}, the mark gets {47, 2, 48, 3}: one cell, the
        // last inside the excluded right edge.
        Insert(std::make_unique<ResultMark>(Rect{line.b.x - 1, line.a.y, line.b.x, line.b.y},
                                            marks[k]));
    }
}

// The groups go in as core type, criterion, material, the order in which Winpar puts F1, F2 and F3
// into its record. Swapping two groups here alone would store each choice in the other's option.
tParDialog::tParDialog() : tui::Dialog(Rect{0, 0, 47, 13}, "Параметры расчета") {
    SetFlags(tui::wfMove | tui::wfClose);
    SetOptions(tui::ofCentered);
    // ctx is the context of the group's first item. On the third material it becomes 1039 + 2 =
    // 1041, which is hcLastContext.
    auto group = [this](const Rect& r, std::vector<std::string> items, std::uint16_t ctx) {
        auto* g = Insert(std::make_unique<tui::RadioButtons>(r, std::move(items)));
        g->SetHelpCtx(ctx);
        return g;
    };
    auto* core = group({2, 3, 22, 5}, {kCoreTypeText[0], kCoreTypeText[1]}, hcCoreType);
    label(*this, {2, 2, 22, 3}, "Тип сердечника", core);
    auto* criterion = group({25, 3, 45, 5}, {kCriterionText[0], kCriterionText[1]}, hcCriterion);
    label(*this, {24, 2, 45, 3}, "Параметр оптимизации ", criterion);
    auto* material =
        group({2, 6, 33, 9}, {kMaterialText[0], kMaterialText[1], kMaterialText[2]}, hcMaterial);
    label(*this, {2, 5, 22, 6}, "Материал сердечника", material);
    // Winpar stores the choices on cmOK alone; any other ending leaves the options as they were.
    button(*this, {6, 10, 19, 12}, "Применить", tui::cmOK, tui::bfDefault, hcApply);
    button(*this, {30, 10, 40, 12}, tui::texts::kCancel, tui::cmCancel, tui::bfNormal);
}

TMyFileDialog::TMyFileDialog(const std::string& AWildCard, const std::string& ATitle,
                             const std::string& InputName, std::uint16_t Aoptions,
                             std::uint8_t historyiD)
    : tui::FileDialog(AWildCard, ATitle, InputName, Aoptions, historyiD) {}

std::string GetCurDir() { return tui::CurrentDirectory(); }

}  // namespace trafo::ui
