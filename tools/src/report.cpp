// The outputs of trafo-calc, made from a calculation report alone.
#include "tools/report.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "run/records.h"
#include "run/texts.h"
#include "text/utf8.h"

namespace trafo {

namespace {

using json = nlohmann::ordered_json;

std::string pad(const std::string& s, std::size_t width) {
    const std::size_t len = text::CharCount(s);
    return len >= width ? s : s + std::string(width - len, ' ');
}

json position_json(CalcReport::Position p) {
    const char* name = position_name(p);
    return name ? json(name) : json(nullptr);
}

}  // namespace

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
    std::string out = std::string(kResultTitle[report.options.F1]) + '\n' + kCriterionPrefix +
                      kCriterionText[report.options.F2] + "\n\n";
    std::size_t width = 0;
    for (const auto& r : kResults) width = std::max(width, text::CharCount(r.label));
    std::size_t caption = 0;
    for (int k = 1; k <= 18; ++k) {
        if (caption < kResultCaptions.size() && kResultCaptions[caption].before_row == k)
            out += std::string(kResultCaptions[caption++].text) + '\n';
        std::string line = "  " + pad(kResults[k - 1].label, width) + " " +
                           pad(report.results[k - 1].text, 15) + " " +
                           pad(kResults[k - 1].unit, 10);
        if (k <= 5) {
            const CalcReport::Position pos = report.at_bound[k - 1];
            if (pos == CalcReport::Position::lower) line += "на нижней границе диапазона поиска";
            if (pos == CalcReport::Position::upper) line += "на верхней границе диапазона поиска";
        }
        if (k == 6 && report.temperature.limit_active)
            line += report.temperature.exceeded ? "выше допустимого перегрева"
                                                : "ограничение по перегреву активно";
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    }
    return out;
}

std::string report_lines(const CalcReport& report) {
    std::string out;
    for (const CalcReport::Number& r : report.results) out += r.text + '\n';
    return out;
}

json report_json(const CalcReport& report) {
    json j;
    j["options"] = {{"core", kCoreNames[report.options.F1]},
                    {"criterion", kCriterionNames[report.options.F2]},
                    {"material", kMaterialNames[report.options.F3]}};
    json inputs = json::array();
    for (std::size_t i = 0; i < report.inputs.size(); ++i)
        inputs.push_back({{"label", kParams[i].label},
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
    return j;
}

}  // namespace trafo
