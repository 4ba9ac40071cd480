// trafo-calc: the whole calculation from a shell. It does what the interactive program does when
// the user loads an input data file (or takes the dialogs' defaults) and presses on to the
// results, and prints them as a table, as the report's lines, or as JSON.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "messages.h"
#include "model/Unit1.h"
#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/records.h"
#include "run/texts.h"

namespace {

using Unit1::operator""_x;
using trafo::kBounds;
using trafo::kParams;
using trafo::kResults;

enum ExitCode { kDone = 0, kRefused = 1, kUsage = 2, kInductionRange = 3 };

// Where the optimum stands in its search range: "lower", "upper" or "" (inside).
std::string bound_position(int k) {
    if (Unit1::state.x1[k] == Unit1::state.xl[k]) return "lower";
    if (Unit1::state.x1[k] == Unit1::state.xp[k]) return "upper";
    return "";
}

// The temperature limit is active when the rise at the optimum is within 0.1 % of the allowed
// one, or above it.
bool temperature_limit_active() { return Unit1::state.t >= Unit1::state.pr[17] * 0.999_x; }

// The module-level value behind result k, at full precision.
double result_value(int k) {
    const Unit1::State& m = Unit1::state;
    const Unit1::Real* v[18] = {&m.x[1], &m.x[2], &m.x[3], &m.x[4], &m.x[5], &m.t,
                                &m.Ves,  &m.Vf,   &m.am,   &m.bm,   &m.cok,  &m.kpd,
                                &m.s,    &m.pc,   &m.pk,   &m.lw,   &m.gk,   &m.gc};
    return v[k - 1]->value();
}

std::string pad(const std::string& s, std::size_t width) {
    const std::size_t len = trafo::utf8_length(s);
    return len >= width ? s : s + std::string(width - len, ' ');
}

void print_table(const trafo::TRes& res) {
    std::cout << trafo::kResultTitle[Unit1::state.F1] << '\n'
              << trafo::kCriterionPrefix << trafo::kCriterionText[Unit1::state.F2] << "\n\n";
    std::size_t width = 0;
    for (const auto& r : kResults) width = std::max(width, trafo::utf8_length(r.label));
    static const char* const position_text[] = {"на нижней границе диапазона поиска",
                                                "на верхней границе диапазона поиска"};
    std::size_t caption = 0;
    for (int k = 1; k <= 18; ++k) {
        if (caption < trafo::kResultCaptions.size() &&
            trafo::kResultCaptions[caption].before_row == k)
            std::cout << trafo::kResultCaptions[caption++].text << '\n';
        std::string line = "  " + pad(kResults[k - 1].label, width) + " " + pad(res[k].str(), 15) +
                           " " + pad(kResults[k - 1].unit, 10);
        if (k <= 5) {
            const std::string pos = bound_position(k);
            if (!pos.empty()) line += position_text[pos == "upper"];
        }
        if (k == 6 && temperature_limit_active())
            line += Unit1::state.t > Unit1::state.pr[17] ? "выше допустимого перегрева"
                                             : "ограничение по перегреву активно";
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << '\n';
    }
}

nlohmann::json to_json(const trafo::TPar& par, const trafo::TMyBound& bound, const trafo::TRes& res,
                       const trafo::CalcReport& report,
                       const std::map<std::string, std::string>& options) {
    using nlohmann::json;
    json j;
    j["options"] = options;
    json inputs = json::array();
    for (int i = 1; i <= 18; ++i)
        inputs.push_back({{"label", kParams[i - 1].label},
                          {"unit", kParams[i - 1].unit},
                          {"text", par[i].str()},
                          {"value", Unit1::state.pr[i].value()}});
    j["inputs"] = inputs;
    json bounds = json::array();
    for (int k = 1; k <= 5; ++k)
        bounds.push_back({{"variable", kBounds[k - 1].symbol},
                          {"lower_text", bound.Boundl(k).str()},
                          {"upper_text", bound.Boundr(k).str()},
                          {"lower", Unit1::state.xl[k].value()},
                          {"upper", Unit1::state.xp[k].value()}});
    j["bounds"] = bounds;
    json results = json::array();
    for (int k = 1; k <= 18; ++k)
        results.push_back({{"key", kResults[k - 1].key},
                           {"label", kResults[k - 1].label},
                           {"unit", kResults[k - 1].unit},
                           {"text", res[k].str()},
                           {"value", result_value(k)}});
    j["results"] = results;
    json at_bound = json::object();
    for (int k = 1; k <= 5; ++k) {
        const std::string pos = bound_position(k);
        at_bound[kBounds[k - 1].symbol] = pos.empty() ? json(nullptr) : json(pos);
    }
    j["at_bound"] = at_bound;
    j["temperature"] = {{"allowed", Unit1::state.pr[17].value()},
                        {"at_optimum", Unit1::state.t.value()},
                        {"limit_active", temperature_limit_active()},
                        {"exceeded", Unit1::state.t > Unit1::state.pr[17]}};
    json runs = json::array();
    for (const trafo::RunInfo& r : report.runs) {
        json optimum = json::array();
        for (int k = 1; k <= 5; ++k) optimum.push_back(r.optimum[k].value());
        runs.push_back({{"start_fraction", r.start_fraction.value()},
                        {"optimum", optimum},
                        {"criterion", r.criterion.value()},
                        {"temperature", r.temperature.value()},
                        {"evaluations", r.evaluations}});
    }
    j["runs"] = runs;
    j["chosen_run"] = report.chosen_run;
    j["evaluations"] = report.evaluations;
    return j;
}

// The results report in its file form: into the file named by -o, or on standard output for
// "-" (instead of the --format output).
trafo::Status write_report(const std::string& out_file, const trafo::TRes& res) {
    if (out_file != "-") return trafo::write_results_file(out_file, res);
    std::string bytes;
    if (trafo::Status st = trafo::format_results(res, bytes); !st) return st;
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return trafo::Status::Ok();
}

// What CLI11 says for --help, --version or a usage error, through the message edge. A usage
// error quotes the arguments, which may hold anything: it is kept to one line.
int parse_exit(const CLI::App& app, const CLI::ParseError& e) {
    if (e.get_exit_code() != 0) {
        trafo_calc::print_usage_error(e.what());
        return kUsage;
    }
    std::ostringstream out;
    app.exit(e, out);
    trafo_calc::print_lines(std::cout, out.str());
    return trafo_calc::flush_standard_output() ? kDone : kRefused;
}

// A file name given as an empty text is a mistake, not a wish for the default.
std::string refuse_empty_name(const std::string& name) {
    return name.empty() ? "an empty file name" : "";
}

// The input data file named on the command line, or standard input for "-".
trafo::Status read_input(const std::string& in_file, trafo::TPar& par, trafo::TMyBound& bound) {
    if (in_file == "-") return trafo::read_input_stream(0, "(стандартный ввод)", par, bound);
    return trafo::read_input_file(in_file, par, bound);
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
    app.add_option("-o,--output", out_file,
                   "write the results report (.out) to this file; - for standard output")
        ->check(refuse_empty_name, "FILE");
    app.add_option("input", in_file,
                   "input data file (.inp), - for standard input; without it the defaults are used")
        ->check(refuse_empty_name, "FILE");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parse_exit(app, e);
    }

    Unit1::state.F1 = core == "toroidal";
    Unit1::state.F2 = criterion == "volume";
    Unit1::state.F3 = material == "ferrite" ? 0 : material == "permalloy" ? 1 : 2;

    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
    if (!in_file.empty()) {
        if (trafo::Status st = read_input(in_file, par, bound); !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
    }
    trafo::fill_default_params(par);
    trafo::fill_default_bounds(bound);

    if (trafo::Test(bound)) {
        for (const char* line : trafo::kInductionErrorLines)
            trafo_calc::print_lines(std::cerr, std::string(line) + "\n");
        return kInductionRange;
    }
    trafo::CalcReport report;
    if (trafo::Status st = trafo::Equals(par, bound, res, &report); !st) {
        trafo_calc::print_error(st.message());
        return kRefused;
    }
    if (!out_file.empty()) {
        if (trafo::Status st = write_report(out_file, res); !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
        if (out_file == "-") return trafo_calc::flush_standard_output() ? kDone : kRefused;
    }

    if (format == "report") {
        for (int k = 1; k <= 18; ++k) std::cout << res[k].str() << '\n';
    } else if (format == "json") {
        std::cout << to_json(par, bound, res, report,
                             {{"core", core}, {"criterion", criterion}, {"material", material}})
                         .dump(2)
                  << '\n';
    } else {
        print_table(res);
    }
    return trafo_calc::flush_standard_output() ? kDone : kRefused;
}

int main(int argc, char** argv) {
    try {
        return run_calc(argc, argv);
    } catch (const std::exception& e) {
        trafo_calc::print_error(e.what());
        return kRefused;
    }
}
