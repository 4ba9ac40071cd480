// trafo-calc: the whole calculation from a shell. It does what the interactive program does when
// the user loads an input data file (or takes the dialogs' defaults) and presses on to the
// results, and prints them as a table, as the report's lines, or as JSON.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/records.h"
#include "run/texts.h"
#include "tools/report.h"

namespace {

enum ExitCode { kDone = 0, kRefused = 1, kUsage = 2, kInductionRange = 3 };

// An option on the command line, checked against its names; the flag is the index of the name.
template <std::size_t N>
struct NamedOption {
    const std::array<const char*, N>& names;
    std::string value;

    std::vector<std::string> choices() const { return {names.begin(), names.end()}; }
    std::uint8_t flag() const {
        return static_cast<std::uint8_t>(std::find(names.begin(), names.end(), value) -
                                         names.begin());
    }
};

int run_calc(int argc, char** argv) {
    CLI::App app{"trafo-calc: optimal design of a shell-type or toroidal power transformer"};
    app.set_version_flag("--version", std::string("trafo-calc ") + TRAFO_VERSION);
    NamedOption<2> core{trafo::kCoreNames, "shell"}, criterion{trafo::kCriterionNames, "mass"};
    NamedOption<3> material{trafo::kMaterialNames, "ferrite"};
    std::string format = "table", out_file, in_file;
    app.add_option("--core", core.value, "core type")
        ->check(CLI::IsMember(core.choices()))
        ->capture_default_str();
    app.add_option("--criterion", criterion.value, "optimisation criterion")
        ->check(CLI::IsMember(criterion.choices()))
        ->capture_default_str();
    app.add_option("--material", material.value, "core material (limits the induction range)")
        ->check(CLI::IsMember(material.choices()))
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
    trafo::set_options({core.flag(), criterion.flag(), material.flag()});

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

    if (format == "report")
        std::cout << trafo::report_lines(report);
    else if (format == "json")
        std::cout << trafo::report_json(report).dump(2) << '\n';
    else
        std::cout << trafo::report_table(report);
    std::cout.flush();
    return std::cout ? kDone : kRefused;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run_calc(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "trafo-calc: " << e.what() << '\n';
        return kRefused;
    }
}
