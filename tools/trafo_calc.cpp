// trafo-calc: the whole calculation from a shell. It does what the interactive program does when
// the user loads an input data file (or takes the dialogs' defaults) and presses on to the
// results, and prints them as a table, as the report's lines, or as JSON.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/records.h"
#include "run/texts.h"

namespace {

using trafo::CalcReport;
using trafo::kBounds;
using trafo::kParams;
using trafo::kResults;

enum ExitCode { kDone = 0, kRefused = 1, kUsage = 2, kInductionRange = 3 };

// Where the optimum stands in its search range: "lower", "upper" or "" (inside).
std::string position_name(CalcReport::Position p) {
    switch (p) {
        case CalcReport::Position::lower:
            return "lower";
        case CalcReport::Position::upper:
            return "upper";
        case CalcReport::Position::inside:
            break;
    }
    return "";
}

std::string pad(const std::string& s, std::size_t width) {
    const std::size_t len = trafo::utf8_length(s);
    return len >= width ? s : s + std::string(width - len, ' ');
}

void print_table(const CalcReport& report) {
    std::cout << trafo::kResultTitle[report.options.F1] << '\n'
              << trafo::kCriterionPrefix << trafo::kCriterionText[report.options.F2] << "\n\n";
    std::size_t width = 0;
    for (const auto& r : kResults) width = std::max(width, trafo::utf8_length(r.label));
    std::size_t caption = 0;
    for (int k = 1; k <= 18; ++k) {
        if (caption < trafo::kResultCaptions.size() &&
            trafo::kResultCaptions[caption].before_row == k)
            std::cout << trafo::kResultCaptions[caption++].text << '\n';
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
        std::cout << line << '\n';
    }
}

nlohmann::json to_json(const CalcReport& report,
                       const std::map<std::string, std::string>& options) {
    using nlohmann::json;
    json j;
    j["options"] = options;
    json inputs = json::array();
    for (int i = 1; i <= 18; ++i)
        inputs.push_back({{"label", kParams[i - 1].label},
                          {"unit", kParams[i - 1].unit},
                          {"text", report.inputs[i - 1].text},
                          {"value", report.inputs[i - 1].value}});
    j["inputs"] = inputs;
    json bounds = json::array();
    for (int k = 1; k <= 5; ++k)
        bounds.push_back({{"variable", kBounds[k - 1].symbol},
                          {"lower_text", report.bounds[k - 1].lower.text},
                          {"upper_text", report.bounds[k - 1].upper.text},
                          {"lower", report.bounds[k - 1].lower.value},
                          {"upper", report.bounds[k - 1].upper.value}});
    j["bounds"] = bounds;
    json results = json::array();
    for (int k = 1; k <= 18; ++k)
        results.push_back({{"key", kResults[k - 1].key},
                           {"label", kResults[k - 1].label},
                           {"unit", kResults[k - 1].unit},
                           {"text", report.results[k - 1].text},
                           {"value", report.results[k - 1].value}});
    j["results"] = results;
    json at_bound = json::object();
    for (int k = 1; k <= 5; ++k) {
        const std::string pos = position_name(report.at_bound[k - 1]);
        at_bound[kBounds[k - 1].symbol] = pos.empty() ? json(nullptr) : json(pos);
    }
    j["at_bound"] = at_bound;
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
    j["runs"] = runs;
    j["chosen_run"] = report.chosen_run;
    j["evaluations"] = report.evaluations;
    return j;
}

}  // namespace

static int run_calc(int argc, char** argv) {
    CLI::App app{"trafo-calc: optimal design of a shell-type or toroidal power transformer"};
    app.set_version_flag("--version", std::string("trafo-calc ") + TRAFO_VERSION);
    std::string core = "shell", criterion = "mass", material = "ferrite", format = "table";
    std::string out_file, in_file;
    app.add_option("--core", core, "core type")
        ->check(CLI::IsMember({"shell", "toroidal"}))
        ->capture_default_str();
    app.add_option("--criterion", criterion, "optimisation criterion")
        ->check(CLI::IsMember({"mass", "volume"}))
        ->capture_default_str();
    app.add_option("--material", material, "core material (limits the induction range)")
        ->check(CLI::IsMember({"ferrite", "permalloy", "steel"}))
        ->capture_default_str();
    app.add_option("--format", format, "output on standard output")
        ->check(CLI::IsMember({"table", "report", "json"}))
        ->capture_default_str();
    app.add_option("-o,--output", out_file, "write the results report (.out) to this file");
    app.add_option("input", in_file, "input data file (.inp); without it the defaults are used");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kDone : kUsage;
    }

    trafo::set_options({static_cast<std::uint8_t>(core == "toroidal"),
                        static_cast<std::uint8_t>(criterion == "volume"),
                        static_cast<std::uint8_t>(material == "ferrite"     ? 0
                                                  : material == "permalloy" ? 1
                                                                            : 2)});

    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
    if (!in_file.empty()) {
        if (trafo::Status st = trafo::read_input_file(in_file, par, bound); !st) {
            std::cerr << "trafo-calc: " << st.message() << '\n';
            return kRefused;
        }
    }
    trafo::fill_default_params(par);
    trafo::fill_default_bounds(bound);

    if (trafo::Test(bound)) {
        for (const char* line : trafo::kInductionErrorLines) std::cerr << line << '\n';
        return kInductionRange;
    }
    trafo::CalcReport report;
    if (trafo::Status st = trafo::Equals(par, bound, res, &report); !st) {
        std::cerr << "trafo-calc: " << st.message() << '\n';
        return kRefused;
    }
    if (!out_file.empty()) {
        if (trafo::Status st = trafo::write_results_file(out_file, res); !st) {
            std::cerr << "trafo-calc: " << st.message() << '\n';
            return kRefused;
        }
    }

    if (format == "report") {
        for (const CalcReport::Number& r : report.results) std::cout << r.text << '\n';
    } else if (format == "json") {
        std::cout << to_json(report,
                             {{"core", core}, {"criterion", criterion}, {"material", material}})
                         .dump(2)
                  << '\n';
    } else {
        print_table(report);
    }
    std::cout.flush();
    return std::cout ? kDone : kRefused;
}

int main(int argc, char** argv) {
    try {
        return run_calc(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "trafo-calc: " << e.what() << '\n';
        return kRefused;
    }
}
