// The outputs of trafo-calc, made from a calculation report alone.
#include "tools/report.h"

#include <langinfo.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "base/i18n.h"
#include "run/MyProc2.h"
#include "run/records.h"
#include "run/texts.h"
#include "text/utf8.h"
#include "tools/settings.h"

namespace trafo {

namespace {

using json = nlohmann::ordered_json;

// The table's lines fit a terminal of 80 columns.
constexpr std::size_t kTableWidth = 80;

// Fills a text up with blanks to a width counted in characters, not bytes, so that Cyrillic labels
// line up too. A text that is already as wide comes back whole, so the caller must add its own
// blank if columns must not touch.
std::string pad(const std::string& s, std::size_t width) {
    const std::size_t len = text::CharCount(s);
    return len >= width ? s : s + std::string(width - len, ' ');
}

// Whether a word is a number as messages write them: "1.200", "-3", "+2.26".
bool is_number(std::string_view w) {
    // One leading sign is skipped and a digit must follow it at once; the rest of the word is not
    // looked at, so "1.200," passes and "-" alone does not.
    const std::size_t sign = !w.empty() && (w[0] == '+' || w[0] == '-') ? 1 : 0;
    return w.size() > sign && w[sign] >= '0' && w[sign] <= '9';
}

// Whether a word is a unit of the messages' numbers, with what closes it ("T,", "A/mm^2.", "мм)").
bool is_unit(std::string_view w) {
    // Closing marks are taken off one by one, so "mm)," is looked up as "mm".
    while (!w.empty() && std::string_view(",.;:)").find(w.back()) != std::string_view::npos)
        w.remove_suffix(1);
    // Both alphabets are listed because the text arrives already translated, and the Cyrillic "А"
    // and "К" differ in their bytes from the Latin letters they resemble. A unit missing here only
    // means that a line may break before it.
    static constexpr std::string_view kUnits[] = {
        "T",  "A/mm^2", "degrees", "K", "mm", "mm^2", "V*A", "V", "A", "W",  "Ohm", "Hz",
        "Тл", "А/мм^2", "град",    "К", "мм", "мм^2", "В*А", "В", "А", "Вт", "Ом",  "Гц"};
    return std::find(std::begin(kUnits), std::end(kUnits), w) != std::end(kUnits);
}

// The words of `text` after `line` (a blank between them unless it ends in one), in lines of at
// most kTableWidth characters; a word that does not fit goes on the next line, after `indent`
// blanks. A number and its unit go together. Each line ends with a line break.
std::string wrapped(std::string line, std::string_view text, std::size_t indent) {
    std::string out;
    bool fresh = true;  // nothing of the text on this line yet
    while (!text.empty()) {
        // `end` closes the next piece to place, which may come to hold a number and its unit; npos
        // means that the rest of the text is one piece.
        std::size_t end = text.find(' ');
        // A percent sign stays with its number, as any unit does.
        if (end != std::string_view::npos &&
            (text.substr(end + 1) == "%" || text.substr(end + 1).rfind("% ", 0) == 0))
            end += 2;
        else if (end != std::string_view::npos && is_number(text.substr(0, end))) {
            // In "1.200 T, the" the blank after "T," becomes the end, and "1.200 T," is placed as
            // one piece. When nothing follows the unit, `next` is npos and the piece takes the
            // rest of the text.
            const std::size_t next = text.find(' ', end + 1);
            if (is_unit(
                    text.substr(end + 1, next == std::string_view::npos ? next : next - end - 1)))
                end = next;
        }
        const std::string_view word = text.substr(0, end);
        // Skips the one blank that ended the piece. Further blanks in a row become empty words,
        // each with its gap, so padding inside the text survives.
        text = end >= text.size() ? std::string_view() : text.substr(end + 1);
        // The first word gets no blank after an empty line or after a prefix such as "  - " that
        // ends in one; later words get one, and it counts in the width test below.
        const std::size_t gap = fresh && (line.empty() || line.back() == ' ') ? 0 : 1;
        // The second test keeps a line of blanks alone from being written out: a word too long for
        // the indented line is placed past the edge instead.
        if (text::CharCount(line) + gap + text::CharCount(word) > kTableWidth &&
            line.find_first_not_of(' ') != std::string::npos) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + '\n';
            // The new line holds just the indent, and the pending gap is dropped with the break.
            line.assign(indent, ' ');
        } else if (gap) {
            line += ' ';
        }
        line += word;
        fresh = false;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The last line is written even when the text was empty. report_table relies on this for rows
    // without a note: they come back with their padding trimmed and a line break added.
    return out + line + '\n';
}

// The sign between the count of parallel wires and their diameter: "×", or "x" where the
// terminal's character set is not UTF-8 (the C locale).
std::string terminal_text(std::string s) {
    // The answer follows the LC_CTYPE in force, so setlocale must have run before; until then a
    // program has the C locale and the sign is replaced.
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return s;
    // The sign takes two bytes in UTF-8, hence the length 2. The search starts afresh after each
    // replacement and ends because "x" brings in no new sign.
    for (std::size_t at; (at = s.find("\u00d7")) != std::string::npos;) s.replace(at, 2, "x");
    return s;
}

// The null pointer for a value inside its bounds is caught here, since json would try to make a
// string of it; it becomes JSON null.
json position_json(CalcReport::Position p) {
    const char* name = position_name(p);
    return name ? json(name) : json(nullptr);
}

// A number as the results show it.
std::string shown(double v) { return MyProc2::PStr(Unit1::Real::nearest(v)); }

// Keeps a set number of decimals, trailing zeros included: 2.5 with two decimals gives "2.50". The
// decimal sign comes from LC_NUMERIC, so the point depends on that category staying "C".
std::string fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// Gives nothing for an exact search. After a thorough one the gain needs the exact search's
// criterion to compare with, so it is shown only when that search found a design.
std::string search_lines(const CalcReport& r) {
    if (r.search.method != Search::thorough) return "";
    const std::string line =
        r.search.exact_found
            ? base::format(base::tr("Search: thorough; criterion {1}, the exact search's {2}, "
                                    "gain {3} %"),
                           {shown(r.search.criterion), shown(r.search.exact_criterion),
                            fixed(r.search.gain_percent, 2)})
            : base::format(base::tr("Search: thorough; criterion {1}, the exact search found "
                                    "no admissible design"),
                           {shown(r.search.criterion)});
    return "\n" + wrapped("", line, 2);
}

// A winding's lines: its turns, current and density; its wire; its layers and resistance.
std::string winding_lines(int k, const Winding& d, int grade) {
    // trn chooses the singular or plural form by the number of turns; the number itself goes in
    // separately as {2}, because languages may have more than two forms.
    std::string out = wrapped(
        "  ",
        base::format(base::trn("Winding {1}: {2} turn, current {3} A, current density {4} A/mm^2",
                               "Winding {1}: {2} turns, current {3} A, current density {4} A/mm^2",
                               static_cast<unsigned long>(d.turns)),
                     {std::to_string(k), std::to_string(d.turns), shown(d.current),
                      shown(d.current_density)}),
        6);
    // Only the wire's name goes through terminal_text, as it carries the sign between the count of
    // parallel wires and the diameter.
    out += wrapped("    ",
                   base::format(base::tr("wire {1}, {2} mm overall (grade {3}), section {4} mm^2"),
                                {terminal_text(wire_name(d.wire)), shown(d.wire.overall_mm),
                                 std::to_string(grade), shown(d.section_mm2)}),
                   6);
    out += wrapped("    ",
                   base::format(base::tr("turns per layer {1}, layers {2}, build {3} mm, "
                                         "resistance {4} Ohm"),
                                {std::to_string(d.turns_per_layer), std::to_string(d.layers),
                                 shown(d.build_mm), shown(d.resistance_ohm)}),
                   6);
    return out;
}

// What keeps the windings out of the window, in words.
const char* misfit_text(Misfit m) {
    // `turns` and `none` share the text after the switch. Naming them instead of using a default
    // lets a compiler warn when a new Misfit value is not handled. fit_lines asks for a text only
    // when the windings do not fit.
    switch (m) {
        case Misfit::window:
            return base::tr_mark("the bobbin and insulation leave no room");
        case Misfit::wire:
            return base::tr_mark("the wire is too thick for the window");
        case Misfit::turns:
        case Misfit::none:
            break;
    }
    return base::tr_mark("too many turns for the window");
}

// Whether the layers fit the window, by how much, and what decides a misfit.
std::string fit_lines(const Windings& w, bool toroid) {
    if (w.fits)
        return wrapped("  ",
                       base::format(toroid ? base::tr("Layers: they need {1} mm of the hole's "
                                                      "{2} mm, {3} mm to spare")
                                           : base::tr("Layers: they need {1} mm of the window "
                                                      "width {2} mm, {3} mm to spare"),
                                    {shown(w.needed_mm), shown(w.room_mm), shown(w.margin_mm)}),
                       4);
    // The toroid is tested first, so along_height matters for the shell type alone. The patterns
    // are only marked here and translated once, where the chosen one is used.
    const char* room = toroid ? base::tr_mark(
                                    "Layers do not fit: they need {1} mm of "
                                    "the hole's {2} mm,")
                       : w.along_height ? base::tr_mark(
                                              "Layers do not fit: the wire needs {1} mm "
                                              "of the {2} mm between the flanges,")
                                        : base::tr_mark(
                                              "Layers do not fit: they need {1} mm of "
                                              "the window width {2} mm,");
    // On a misfit the margin is shown with its sign turned: a margin of -0.8 mm reads as 0.8 mm
    // more.
    return wrapped("  ", base::format(base::tr(room), {shown(w.needed_mm), shown(w.room_mm)}), 4) +
           wrapped("    ",
                   base::format(base::tr("{1} mm more: {2}"),
                                {shown(-w.margin_mm), base::tr(misfit_text(w.misfit))}),
                   4);
}

// Takes the design's induction and Pk as the texts of results[0] and results[14], so they show the
// same digits as the table above; a change in the order of the results must be followed here. Each
// part is wrapped on its own, and fit_lines closes the block.
std::string windings_lines(const Windings& w, const CalcReport& r) {
    std::string out =
        "\n" +
        wrapped("",
                base::format(
                    base::tr("Windings at U1 = {1} V, U2 = {2} V at full load (tolerance {3} %)"),
                    {shown(w.first.voltage), shown(w.second.voltage),
                     shown(w.options.tolerance_percent)}),
                2);
    out += winding_lines(1, w.first, w.options.grade);
    out += winding_lines(2, w.second, w.options.grade);
    // A rated core has no optimum to compare with, so its working induction is named instead.
    std::string induction =
        base::format(r.core ? base::tr("Induction at these turns {1} T, the core's working "
                                       "induction {2} T")
                            : base::tr("Induction at these turns {1} T, the optimum's {2} T"),
                     {shown(w.induction_at_turns), r.results[0].text});
    // The remark appears only when the first winding has more turns than the least number: 121
    // turns against a least of 120 add "(N1 raised from 120)".
    if (w.first.turns > w.first_turns_least)
        induction +=
            base::format(base::tr(" (N1 raised from {1})"), {std::to_string(w.first_turns_least)});
    out += wrapped("  ", induction, 4);
    out += wrapped("  ",
                   base::format(base::tr("U2 at no load {1} V, at full load {2} V: regulation "
                                         "{3} %"),
                                {shown(w.voltage_no_load), shown(w.voltage_full_load),
                                 fixed(w.regulation_percent, 2)}),
                   4);
    // The ratio is taken from the unrounded losses, not from the two texts beside it. Above 1 the
    // windings lose more than the model's Pk: 6.3 W against 6 W gives 1.050.
    out += wrapped("  ",
                   base::format(base::tr("Loss in the windings {1} W against the model's Pk {2} "
                                         "W (ratio {3})"),
                                {shown(w.winding_loss_w), r.results[14].text,
                                 fixed(w.winding_loss_w / w.model_loss_w, 3)}),
                   4);
    std::string fill = base::format(base::tr("Copper fill of the window {1} at Ko = {2}"),
                                    {fixed(w.fill, 3), fixed(w.fill_allowed, 3)});
    // The remark follows the flag, not the rounded figures, so it can stand beside a fill and a Ko
    // that look equal at three decimals.
    if (w.overfilled) fill += base::tr(": above Ko");
    return out + wrapped("  ", fill, 4) + fit_lines(w, r.options.F1 != 0);
}

// Both windings share this layout. The numbers go out unrounded, unlike the texts of
// winding_lines, and a list of pairs that each begin with a string becomes a JSON object in the
// order written here.
json wire_json(const Winding& d) {
    return {{"voltage", d.voltage},
            {"turns", d.turns},
            {"current", d.current},
            {"section_mm2", d.section_mm2},
            {"wire_mm", d.wire.diameter_mm},
            {"parallel", d.wire.parallel},
            {"current_density", d.current_density},
            {"wire_size", d.wire.size},
            {"overall_diameter_mm", d.wire.overall_mm},
            {"mean_turn_mm", d.mean_turn_mm},
            {"resistance_ohm", d.resistance_ohm},
            {"turns_per_layer", d.turns_per_layer},
            {"layers", d.layers},
            {"build_mm", d.build_mm}};
}

// The core's dimensions as CORE gives them, with the stack of the design: a chosen one to four
// digits, as a lamination's stack is cut; 0 for none.
std::string core_dimensions(const Core& c, double stack_mm, bool chosen = false) {
    // Works on a copy so that the name and the catalogue's list of stacks can be cleared, leaving
    // label() the dimensions and at most the one stack set below.
    Core shown_core = c;
    shown_core.name.clear();
    shown_core.stacks_mm.clear();
    // Type 0 is the shell type, the only one with a stack; a toroid's height is among its own
    // dimensions.
    if (c.type == 0 && stack_mm > 0) {
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", stack_mm);
        // Reading the four-digit text back rounds a chosen stack, so 23.4567 becomes 23.46; a
        // stack given by the user keeps its full value.
        shown_core.stacks_mm = {chosen ? std::strtod(b, nullptr) : stack_mm};
    }
    return shown_core.label();
}

// The lines on a rated core: its name and dimensions, the stack, the largest power. `say` gives
// a message's words: the locale's for the table, the program's Russian for the results report.
std::vector<std::string> core_texts(const CalcReport::RatedCore& c,
                                    const char* (*say)(const char*)) {
    std::vector<std::string> out;
    // A core given by its dimensions has no name, and the translated word "given" stands in its
    // place.
    out.push_back(base::format(say(base::tr_mark("Core {1}: {2} mm")),
                               {c.core.name.empty() ? say(base::tr_mark("given")) : c.core.name,
                                core_dimensions(c.core, c.stack_mm, c.stack_chosen)}));
    // Toroids skip this line. For a shell core the flag tells a stack picked by the rating from
    // one that the user or the catalogue fixed.
    if (c.core.type == 0)
        out.push_back(base::format(
            say(c.stack_chosen ? base::tr_mark("Stack b = {1} mm, the lightest that does the job")
                               : base::tr_mark("Stack b = {1} mm, as given")),
            {shown(c.stack_mm)}));
    out.push_back(base::format(
        say(base::tr_mark("Largest power within the allowed rise at this stack: {1} V*A")),
        {shown(c.max_power)}));
    return out;
}

// Passes base::tr, so the words are in the locale's language, whereas report_notes passes the
// Russian ones. The leading line break sets the block apart from the table.
std::string core_lines(const CalcReport::RatedCore& c) {
    std::string out = "\n";
    for (const std::string& line : core_texts(c, &base::tr)) out += wrapped("", line, 2);
    return out;
}

// The dimension keys depend on the type: od, id and h for a toroid, a, cok, h and b for a shell
// core. stack_mm, stack_chosen and max_power are written for both, so a reader needs no case for
// them.
json core_json(const CalcReport::RatedCore& c) {
    json j;
    // A core without a name gets null, not an empty string; the same holds for its source below.
    j["name"] = c.core.name.empty() ? json(nullptr) : json(c.core.name);
    j["dimensions"] = core_dimensions(c.core, c.stack_mm, c.stack_chosen);
    if (c.core.type == 1) {
        j["od_mm"] = c.core.od_mm;
        j["id_mm"] = c.core.id_mm;
        j["h_mm"] = c.core.h_mm;
    } else {
        j["a_mm"] = c.core.a_mm;
        j["cok_mm"] = c.core.cok_mm;
        j["h_mm"] = c.core.h_mm;
        // b is the stack of this design, not a value from the catalogue, and so equals stack_mm.
        j["b_mm"] = c.stack_mm;
    }
    j["stack_mm"] = c.stack_mm;
    j["stack_chosen"] = c.stack_chosen;
    j["max_power"] = c.max_power;
    j["source"] = c.core.source.empty() ? json(nullptr) : json(c.core.source);
    return j;
}

}  // namespace

// Writes the options beside the results, so the figures can be reproduced from the output.
// kMisfitNames and kWireSystemNames are indexed by the enumerators' values and must keep their
// order; misfit is null when the windings fit.
json windings_json(const Windings& w) {
    const WindingOptions& o = w.options;
    return {{"first", wire_json(w.first)},
            {"second", wire_json(w.second)},
            {"first_turns_exact", w.first_turns_exact},
            {"window_mm2", w.window_mm2},
            {"fill", w.fill},
            {"fill_allowed", w.fill_allowed},
            {"overfilled", w.overfilled},
            {"first_turns_least", w.first_turns_least},
            {"induction_at_turns", w.induction_at_turns},
            {"voltage_no_load", w.voltage_no_load},
            {"voltage_full_load", w.voltage_full_load},
            {"regulation_percent", w.regulation_percent},
            {"winding_loss_w", w.winding_loss_w},
            {"model_loss_w", w.model_loss_w},
            {"room_mm", w.room_mm},
            {"needed_mm", w.needed_mm},
            {"margin_mm", w.margin_mm},
            {"room_along_height", w.along_height},
            {"fits", w.fits},
            {"misfit", w.fits ? json(nullptr) : json(kMisfitNames[static_cast<int>(w.misfit)])},
            {"options",
             {{"tolerance_percent", o.tolerance_percent},
              {"wire_system", kWireSystemNames[static_cast<int>(o.system)]},
              {"wire_grade", o.grade},
              {"bobbin_mm", o.bobbin_mm},
              {"layer_insulation_mm", o.layer_insulation_mm},
              {"winding_insulation_mm", o.winding_insulation_mm}}}};
}

const char* program_version() { return TRAFO_VERSION; }

// The word goes into the JSON as the search's method, so changing it changes the output format.
const char* search_name(Search s) { return s == Search::thorough ? "thorough" : "exact"; }

// Null stands for a value inside its bounds, so a caller must test the result before making a
// string of it.
const char* position_name(CalcReport::Position p) {
    switch (p) {
        case CalcReport::Position::lower:
            return "lower";
        case CalcReport::Position::upper:
            return "upper";
        case CalcReport::Position::inside:
            break;
    }
    return nullptr;
}

// Builds the title, the criterion and eighteen rows with captions between them, then adds the
// parts on the core, the search and the windings that the report has. Each of those parts brings
// its own empty line in front. Whether report.core is set decides the title, the labels and the
// captions.
std::string report_table(const CalcReport& report) {
    // A rated core's design is not an optimum: its values are the core's working ones.
    const auto& rated = report.core;
    const auto label = [&](int k) { return rated ? rated_result_label(k) : result_label(k); };
    const std::string title =
        rated ? rated_title(report.options.F1, rated->core.name, rated->core.label())
              : std::string(result_title(report.options.F1));
    std::string out =
        title + '\n' + criterion_prefix() + criterion_text(report.options.F2) + "\n\n";
    // The widest label is measured first, so that the values start in one column in whatever
    // language the labels are.
    std::size_t width = 0;
    for (int k = 1; k <= 18; ++k) width = std::max(width, text::CharCount(label(k)));
    // Walks through the captions alongside the rows, so kResultCaptions must be in ascending order
    // of before_row, with at most one caption for a row; a caption out of order would hold back
    // those after it.
    std::size_t caption = 0;
    for (int k = 1; k <= 18; ++k) {
        if (caption < kResultCaptions.size() && kResultCaptions[caption].before_row == k) {
            out +=
                std::string(rated ? rated_result_caption(caption) : result_caption(caption)) + '\n';
            ++caption;
        }
        // Rows count from 1 and the results array from 0. The blanks that pad the unit's column
        // hold the note's place and are trimmed by wrapped when there is no note.
        const std::string line = "  " + pad(label(k), width) + " " +
                                 pad(report.results[k - 1].text, 15) + " " +
                                 pad(result_unit(k), 10);
        const char* note = "";
        // Only the first five rows are variables with search bounds, in the order of at_bound. A
        // value inside its bounds leaves the note empty.
        if (k <= 5) {
            const CalcReport::Position pos = report.at_bound[k - 1];
            if (pos == CalcReport::Position::lower)
                note = base::tr("on the lower bound of the search range");
            if (pos == CalcReport::Position::upper)
                note = base::tr("on the upper bound of the search range");
        }
        // Row 6 is the temperature rise. `exceeded` is looked at only while the limit is active,
        // and then picks the stronger note.
        if (k == 6 && report.temperature.limit_active)
            note = report.temperature.exceeded ? base::tr("above the allowed temperature rise")
                                               : base::tr("the temperature limit is active");
        // A note that does not fit beside its value goes under the value, whole.
        const std::size_t under = 2 + width + 1;
        // With labels 30 characters wide the row takes 2 + 30 + 1 + 15 + 1 + 10 = 59 characters,
        // so a note of up to 21 stays beside the value and a longer one goes below, in the value's
        // column.
        if (text::CharCount(line) + text::CharCount(note) <= kTableWidth)
            out += wrapped(line, note, under);
        else
            out += wrapped("", line, under) + wrapped(std::string(under, ' '), note, under);
    }
    if (report.core) out += core_lines(*report.core);
    out += search_lines(report);
    if (report.windings) out += windings_lines(*report.windings, report);
    return out;
}

// Empty unless a core was rated. The words come from the Russian translator whatever the locale,
// so the results report does not change with the user's language.
std::vector<std::string> report_notes(const CalcReport& report) {
    if (!report.core) return {};
    return core_texts(*report.core, base::russian_translator().text);
}

// Bare values, one to a line in the order of the results, so the k-th line holds the k-th result;
// the notes come after them and leave those places unchanged.
std::string report_lines(const CalcReport& report) {
    std::string out;
    for (const CalcReport::Number& r : report.results) out += r.text + '\n';
    for (const std::string& line : report_notes(report)) out += line + '\n';
    return out;
}

// ordered_json keeps the order of insertion, so the order of these statements is the order of the
// keys in the output. Inputs, bounds and results give both the text and the number behind it.
json report_json(const CalcReport& report) {
    json j;
    j["version"] = program_version();
    // The options index the name arrays directly, so they must have been checked before a report
    // is made.
    j["options"] = {{"core", kCoreNames[report.options.F1]},
                    {"criterion", kCriterionNames[report.options.F2]},
                    {"material", kMaterialNames[report.options.F3]}};
    json inputs = json::array();
    // The inputs run parallel to kParams. FieldRef counts the fields from 1 and the arrays from 0,
    // hence the i + 1.
    for (std::size_t i = 0; i < report.inputs.size(); ++i)
        inputs.push_back(
            {{"key", sweep::field_name({FieldRef::Record::par, static_cast<int>(i) + 1})},
             {"label", kParams[i].label},
             {"unit", kParams[i].unit},
             {"text", report.inputs[i].text},
             {"value", report.inputs[i].value}});
    j["inputs"] = std::move(inputs);
    json bounds = json::array();
    // Bounds share their index with kBounds, as at_bound does below; the three must stay in the
    // same order.
    for (std::size_t k = 0; k < report.bounds.size(); ++k)
        bounds.push_back({{"variable", kBounds[k].symbol},
                          {"lower_text", report.bounds[k].lower.text},
                          {"upper_text", report.bounds[k].upper.text},
                          {"lower", report.bounds[k].lower.value},
                          {"upper", report.bounds[k].upper.value}});
    j["bounds"] = std::move(bounds);
    json results = json::array();
    for (std::size_t k = 0; k < report.results.size(); ++k)
        results.push_back({{"key", kResults[k].key},
                           {"label", kResults[k].label},
                           {"unit", kResults[k].unit},
                           {"text", report.results[k].text},
                           {"value", report.results[k].value}});
    j["results"] = std::move(results);
    json at_bound = json::object();
    // An object keyed by the variable's symbol, where null means that the value lies inside its
    // bounds.
    for (std::size_t k = 0; k < report.at_bound.size(); ++k)
        at_bound[kBounds[k].symbol] = position_json(report.at_bound[k]);
    j["at_bound"] = std::move(at_bound);
    j["temperature"] = {{"allowed", report.temperature.allowed},
                        {"at_optimum", report.temperature.at_optimum},
                        {"limit_active", report.temperature.limit_active},
                        {"exceeded", report.temperature.exceeded}};
    json runs = json::array();
    for (const CalcReport::Run& r : report.runs)
        runs.push_back({{"start_fraction", r.start_fraction},
                        {"optimum", r.optimum},
                        {"criterion", r.criterion},
                        {"temperature", r.temperature},
                        {"evaluations", r.evaluations}});
    // A rating ran no search: no runs, no chosen run, no search summary.
    if (report.core) runs = json::array();
    // For a rating this is an empty array, not a missing key, so a reader can loop over it without
    // a test.
    j["runs"] = std::move(runs);
    j["chosen_run"] = report.core ? json(nullptr) : json(report.chosen_run);
    j["evaluations"] = report.evaluations;
    // The key is there in both cases, null for a rating. After a search, exact_criterion and
    // gain_percent are null when the exact search found no design.
    if (report.core)
        j["search"] = nullptr;
    else
        j["search"] = {
            {"method", search_name(report.search.method)},
            {"criterion", report.search.criterion},
            {"exact_criterion",
             report.search.exact_found ? json(report.search.exact_criterion) : json(nullptr)},
            {"gain_percent",
             report.search.exact_found ? json(report.search.gain_percent) : json(nullptr)}};
    // Unlike `search` and `chosen_run`, these two keys are left out altogether when the
    // calculation had no windings or no given core.
    if (report.windings) j["windings"] = windings_json(*report.windings);
    if (report.core) j["core"] = core_json(*report.core);
    return j;
}

namespace {

// The results a ranking shows of each core, by index among the eighteen: B, j, t, kpd, Gc, Gk.
constexpr int kRankedResults[] = {0, 1, 5, 11, 17, 16};

// The place, counted from 0, of the result that the ranking compares: 6 for criterion 0, otherwise
// 7. result_unit counts from 1, so its callers add 1.
int criterion_index(std::uint8_t criterion) { return criterion == 0 ? 6 : 7; }

// The sign is printed for gains and losses alike: 2.264 gives "+2.26 %", and a negative penalty is
// easy to spot.
std::string signed_percent(double p) {
    char b[32];
    std::snprintf(b, sizeof b, "%+.2f %%", p);
    return b;
}

// to_chars without a precision gives the shortest text that reads back as the same double, with a
// point in any locale. The longest takes 24 characters, so the buffer suffices.
std::string number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: 5" core becomes "5"" core". The dimensions need this for their commas.
std::string csv_cell(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

// Shows the cores in the order in which rank.cores has them; nothing is sorted here, so the caller
// must have put the lightest first. `top` limits the cores that do the job and the others
// separately.
std::string rank_table(const RankReport& rank, std::size_t top) {
    const std::uint8_t core = rank.options.F1, criterion = rank.options.F2;
    const int c = criterion_index(criterion);
    std::string out = wrapped(
        "",
        base::format(base::tr("Standard cores from {1}: {2} core, {3}"),
                     {in_quotes(rank.catalogue), core_type_text(core), criterion_text(criterion)}),
        2);
    // Without a continuous optimum its refusal is given instead, and the cores are still listed.
    if (rank.optimum)
        out += wrapped(
            "",
            base::format(base::tr("Continuous optimum (thorough search): {1} = {2} {3}"),
                         {kResults[c].key, rank.optimum->results[c].text, result_unit(c + 1)}),
            2);
    else
        out += wrapped(
            "", base::format(base::tr("No continuous optimum: {1}"), {rank.optimum_refusal}), 2);
    std::size_t feasible = 0, shown_feasible = 0, shown_other = 0;
    // A flag adds 0 or 1. The whole list is counted, not just the part shown, because the "... and
    // {1} more" lines need the full number.
    for (const RankReport::Entry& e : rank.cores) feasible += e.feasible;
    out +=
        "\n" + wrapped("",
                       base::format(base::tr("{1} of {2} cores do the job"),
                                    {std::to_string(feasible), std::to_string(rank.cores.size())}),
                       2);
    if (feasible > 0) {
        // The columns' names, and under them their units as the calculation's table gives them.
        std::string head = "      ", units = "      ";
        // The same widths stand again in the loop over the cores, and the two lists must agree for
        // the values to stand under their names. A change in the length of kRankedResults also
        // touches both loops up to 6 and the empty cells in rank_csv.
        const int widths[] = {8, 9, 9, 9, 8, 8};
        for (std::size_t k = 0; k < 6; ++k) {
            head += pad(kResults[kRankedResults[k]].key, widths[k]);
            units += pad(result_unit(kRankedResults[k] + 1), widths[k]);
        }
        head += pad(kResults[c].key, 12) + base::tr("penalty");
        // The penalty has no unit here because signed_percent puts the percent sign beside each
        // value.
        units += result_unit(c + 1);
        out += head + "\n" + units + "\n";
    }
    std::size_t place = 0;
    for (const RankReport::Entry& e : rank.cores) {
        // Cores past the limit are skipped, and the difference between the two counts is reported
        // after the loop.
        if (!e.feasible || shown_feasible >= top) continue;
        ++shown_feasible;
        // An entry marked feasible must carry a report whose core is set; the JSON and the CSV
        // rely on this as well.
        const CalcReport::RatedCore& rc = *e.report.core;
        // `place` counts only the cores that do the job, so the numbers run on without gaps even
        // if others stand between them.
        std::string first = pad(std::to_string(++place), 4) + e.core.name + "  " +
                            core_dimensions(e.core, rc.stack_mm, rc.stack_chosen);
        if (rc.stack_chosen) first += std::string(" ") + base::tr("(stack chosen)");
        out += wrapped("  ", first, 6);
        std::string line = "      ";
        const int widths[] = {8, 9, 9, 9, 8, 8};
        for (std::size_t k = 0; k < 6; ++k)
            line += pad(e.report.results[kRankedResults[k]].text, widths[k]);
        line += pad(e.report.results[c].text, 12);
        // Without a penalty the line ends after the criterion's value.
        line += e.penalty_percent ? signed_percent(*e.penalty_percent) : "";
        // The blanks between the columns survive the wrapping. The indent, six columns and the
        // criterion take 6 + 51 + 12 = 69 characters, which leaves 11 for the penalty.
        out += wrapped("", line, 6);
    }
    if (feasible > shown_feasible)
        out += "      " +
               base::format(base::tr("... and {1} more"),
                            {std::to_string(feasible - shown_feasible)}) +
               "\n";
    if (feasible < rank.cores.size()) {
        out += "\n" + wrapped("", base::tr("Cores that cannot do the job:"), 2);
        for (const RankReport::Entry& e : rank.cores) {
            if (e.feasible || shown_other >= top) continue;
            ++shown_other;
            out += wrapped("  - ", e.reason, 4);
        }
        // With 30 refused cores and a limit of 10 this says that there are 20 more.
        if (rank.cores.size() - feasible > shown_other)
            out += "    " +
                   base::format(base::tr("... and {1} more"),
                                {std::to_string(rank.cores.size() - feasible - shown_other)}) +
                   "\n";
    }
    // Looks at every core, also those that `top` left out of the table, so the explanation can
    // appear although no negative penalty is shown.
    if (std::any_of(rank.cores.begin(), rank.cores.end(), [](const RankReport::Entry& e) {
            return e.penalty_percent && *e.penalty_percent < 0;
        }))
        out += "\n" + wrapped("",
                              base::tr("A negative penalty: the core's proportions lie outside "
                                       "the bounds of X and Z, which the continuous optimum "
                                       "keeps to."),
                              0);
    return out;
}

// Gives all the cores in the list's order, without the limit that the table has.
json rank_json(const RankReport& rank) {
    json j;
    j["version"] = program_version();
    const CalcOptions o = rank.options;
    j["options"] = {{"core", kCoreNames[o.F1]},
                    {"criterion", kCriterionNames[o.F2]},
                    {"material", kMaterialNames[o.F3]}};
    j["catalogue"] = rank.catalogue;
    // One of `optimum` and `optimum_refusal` is null and the other is filled, so a reader can test
    // either.
    j["optimum"] = rank.optimum ? report_json(*rank.optimum) : json(nullptr);
    j["optimum_refusal"] = rank.optimum ? json(nullptr) : json(rank.optimum_refusal);
    json cores = json::array();
    for (const RankReport::Entry& e : rank.cores) {
        json c;
        c["name"] = e.core.name;
        c["feasible"] = e.feasible;
        if (e.feasible) {
            c["dimensions"] =
                core_dimensions(e.core, e.report.core->stack_mm, e.report.core->stack_chosen);
            // The full report is made for the core, but only its results and core are kept; the
            // inputs, bounds and options would be repeated for each entry.
            json r = report_json(e.report);
            c["results"] = std::move(r["results"]);
            c["core"] = std::move(r["core"]);
            c["penalty_percent"] = e.penalty_percent ? json(*e.penalty_percent) : json(nullptr);
        } else {
            // No stack was settled for a refused core. If the catalogue lists just one, it is
            // shown; with several or none the 0 leaves the stack out of the dimensions.
            c["dimensions"] =
                core_dimensions(e.core, e.core.stacks_mm.size() == 1 ? e.core.stacks_mm[0] : 0);
            c["reason"] = e.reason;
        }
        cores.push_back(std::move(c));
    }
    j["cores"] = std::move(cores);
    return j;
}

// Both kinds of row must have as many cells as the header, fifteen: five up to stack_mm, six
// ranked results, the criterion, the penalty, the largest power and the reason.
std::string rank_csv(const RankReport& rank) {
    const int c = criterion_index(rank.options.F2);
    std::string out = "rank,name,feasible,dimensions,stack_mm";
    for (int k : kRankedResults) out += std::string(",") + kResults[k].key;
    out += std::string(",") + kResults[c].key + ",penalty_percent,max_power,reason\n";
    std::size_t place = 0;
    for (const RankReport::Entry& e : rank.cores) {
        std::vector<std::string> cells;
        if (e.feasible) {
            const CalcReport::RatedCore& rc = *e.report.core;
            cells = {std::to_string(++place), e.core.name, "true",
                     core_dimensions(e.core, rc.stack_mm, rc.stack_chosen), number(rc.stack_mm)};
            // Takes the values, not the table's rounded texts, so a spreadsheet gets the full
            // numbers.
            for (int k : kRankedResults) cells.push_back(number(e.report.results[k].value));
            cells.push_back(number(e.report.results[c].value));
            cells.push_back(e.penalty_percent ? number(*e.penalty_percent) : "");
            cells.push_back(number(rc.max_power));
            cells.push_back("");
        } else {
            cells = {
                "", e.core.name, "false",
                core_dimensions(e.core, e.core.stacks_mm.size() == 1 ? e.core.stacks_mm[0] : 0),
                ""};
            // Nine empty cells stand for the six ranked results, the criterion, the penalty and
            // the largest power, so that the reason falls under its own heading.
            for (std::size_t k = 0; k < 9; ++k) cells.push_back("");
            cells.push_back(e.reason);
        }
        // Each cell passes through csv_cell here, so names and reasons can hold commas or quotes
        // without shifting the columns.
        for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + csv_cell(cells[i]);
        out += "\n";
    }
    return out;
}

}  // namespace trafo
