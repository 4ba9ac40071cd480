// The outputs of trafo-calc, made from a calculation report alone.
#include "tools/report.h"

#include <langinfo.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <utility>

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

std::string pad(const std::string& s, std::size_t width) {
    const std::size_t len = text::CharCount(s);
    return len >= width ? s : s + std::string(width - len, ' ');
}

// The words of `text` after `line` (a blank between them unless it ends in one), in lines of at
// most kTableWidth characters; a word that does not fit goes on the next line, after `indent`
// blanks. Each line ends with a line break.
std::string wrapped(std::string line, std::string_view text, std::size_t indent) {
    std::string out;
    bool fresh = true;  // nothing of the text on this line yet
    while (!text.empty()) {
        std::size_t end = text.find(' ');
        // A percent sign stays with its number.
        if (end != std::string_view::npos &&
            (text.substr(end + 1) == "%" || text.substr(end + 1).rfind("% ", 0) == 0))
            end += 2;
        const std::string_view word = text.substr(0, end);
        text = end >= text.size() ? std::string_view() : text.substr(end + 1);
        const std::size_t gap = fresh && (line.empty() || line.back() == ' ') ? 0 : 1;
        if (text::CharCount(line) + gap + text::CharCount(word) > kTableWidth &&
            line.find_first_not_of(' ') != std::string::npos) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + '\n';
            line.assign(indent, ' ');
        } else if (gap) {
            line += ' ';
        }
        line += word;
        fresh = false;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return out + line + '\n';
}

// The sign between the count of parallel wires and their diameter: "×", or "x" where the
// terminal's character set is not UTF-8 (the C locale).
std::string terminal_text(std::string s) {
    if (std::string_view(nl_langinfo(CODESET)) == "UTF-8") return s;
    for (std::size_t at; (at = s.find("\u00d7")) != std::string::npos;) s.replace(at, 2, "x");
    return s;
}

json position_json(CalcReport::Position p) {
    const char* name = position_name(p);
    return name ? json(name) : json(nullptr);
}

// A number as the results show it.
std::string shown(double v) { return MyProc2::PStr(Unit1::Real::nearest(v)); }

std::string fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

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
    std::string out = wrapped(
        "  ",
        base::format(base::trn("Winding {1}: {2} turn, current {3} A, current density {4} A/mm^2",
                               "Winding {1}: {2} turns, current {3} A, current density {4} A/mm^2",
                               static_cast<unsigned long>(d.turns)),
                     {std::to_string(k), std::to_string(d.turns), shown(d.current),
                      shown(d.current_density)}),
        6);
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
    const char* room = toroid ? base::tr_mark(
                                    "Layers do not fit: they need {1} mm of "
                                    "the hole's {2} mm,")
                       : w.along_height ? base::tr_mark(
                                              "Layers do not fit: the wire needs {1} mm "
                                              "of the {2} mm between the flanges,")
                                        : base::tr_mark(
                                              "Layers do not fit: they need {1} mm of "
                                              "the window width {2} mm,");
    return wrapped("  ", base::format(base::tr(room), {shown(w.needed_mm), shown(w.room_mm)}), 4) +
           wrapped("    ",
                   base::format(base::tr("{1} mm more: {2}"),
                                {shown(-w.margin_mm), base::tr(misfit_text(w.misfit))}),
                   4);
}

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
    std::string induction =
        base::format(base::tr("Induction at these turns {1} T, the optimum's {2} T"),
                     {shown(w.induction_at_turns), r.results[0].text});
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
    out += wrapped("  ",
                   base::format(base::tr("Loss in the windings {1} W against the model's Pk {2} "
                                         "W (ratio {3})"),
                                {shown(w.winding_loss_w), r.results[14].text,
                                 fixed(w.winding_loss_w / w.model_loss_w, 3)}),
                   4);
    std::string fill = base::format(base::tr("Copper fill of the window {1} at Ko = {2}"),
                                    {fixed(w.fill, 3), fixed(w.fill_allowed, 3)});
    if (w.overfilled) fill += base::tr(": above Ko");
    return out + wrapped("  ", fill, 4) + fit_lines(w, r.options.F1 != 0);
}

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

}  // namespace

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

const char* search_name(Search s) { return s == Search::thorough ? "thorough" : "exact"; }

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

std::string report_table(const CalcReport& report) {
    std::string out = std::string(result_title(report.options.F1)) + '\n' + criterion_prefix() +
                      criterion_text(report.options.F2) + "\n\n";
    std::size_t width = 0;
    for (int k = 1; k <= 18; ++k) width = std::max(width, text::CharCount(result_label(k)));
    std::size_t caption = 0;
    for (int k = 1; k <= 18; ++k) {
        if (caption < kResultCaptions.size() && kResultCaptions[caption].before_row == k)
            out += std::string(result_caption(caption++)) + '\n';
        const std::string line = "  " + pad(result_label(k), width) + " " +
                                 pad(report.results[k - 1].text, 15) + " " +
                                 pad(result_unit(k), 10);
        const char* note = "";
        if (k <= 5) {
            const CalcReport::Position pos = report.at_bound[k - 1];
            if (pos == CalcReport::Position::lower)
                note = base::tr("on the lower bound of the search range");
            if (pos == CalcReport::Position::upper)
                note = base::tr("on the upper bound of the search range");
        }
        if (k == 6 && report.temperature.limit_active)
            note = report.temperature.exceeded ? base::tr("above the allowed temperature rise")
                                               : base::tr("the temperature limit is active");
        // A note that does not fit beside its value goes under the value, whole.
        const std::size_t under = 2 + width + 1;
        if (text::CharCount(line) + text::CharCount(note) <= kTableWidth)
            out += wrapped(line, note, under);
        else
            out += wrapped("", line, under) + wrapped(std::string(under, ' '), note, under);
    }
    out += search_lines(report);
    if (report.windings) out += windings_lines(*report.windings, report);
    return out;
}

std::string report_lines(const CalcReport& report) {
    std::string out;
    for (const CalcReport::Number& r : report.results) out += r.text + '\n';
    return out;
}

json report_json(const CalcReport& report) {
    json j;
    j["version"] = program_version();
    j["options"] = {{"core", kCoreNames[report.options.F1]},
                    {"criterion", kCriterionNames[report.options.F2]},
                    {"material", kMaterialNames[report.options.F3]}};
    json inputs = json::array();
    for (std::size_t i = 0; i < report.inputs.size(); ++i)
        inputs.push_back(
            {{"key", sweep::field_name({FieldRef::Record::par, static_cast<int>(i) + 1})},
             {"label", kParams[i].label},
             {"unit", kParams[i].unit},
             {"text", report.inputs[i].text},
             {"value", report.inputs[i].value}});
    j["inputs"] = std::move(inputs);
    json bounds = json::array();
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
    j["runs"] = std::move(runs);
    j["chosen_run"] = report.chosen_run;
    j["evaluations"] = report.evaluations;
    j["search"] = {
        {"method", search_name(report.search.method)},
        {"criterion", report.search.criterion},
        {"exact_criterion",
         report.search.exact_found ? json(report.search.exact_criterion) : json(nullptr)},
        {"gain_percent",
         report.search.exact_found ? json(report.search.gain_percent) : json(nullptr)}};
    if (report.windings) j["windings"] = windings_json(*report.windings);
    return j;
}

}  // namespace trafo
