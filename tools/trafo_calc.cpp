// trafo-calc: the whole calculation from a shell. It does what the interactive program does when
// the user loads an input data file (or takes the dialogs' defaults) and presses on to the
// results, and prints them as a table, as the report's lines, or as JSON; or it sweeps a grid of
// such calculations on all cores and prints one CSV row or JSON object per point.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "base/i18n.h"
#include "run/calculation.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/file_writer.h"
#include "run/records.h"
#include "run/texts.h"
#include "tools/language.h"
#include "tools/messages.h"
#include "tools/pictures/drawing.h"
#include "tools/report.h"
#include "tools/runner.h"
#include "tools/sweep.h"
#include "tools/sweep_plot.h"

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

// Indents every line of a JSON text by two blanks, as an element of an array. JSON strings hold
// no raw line ends, so every line end is one between elements of the layout.
std::string indented(const std::string& json) {
    std::string out = "  ";
    for (char c : json) {
        out += c;
        if (c == '\n') out += "  ";
    }
    return out;
}

// While a sweep of more than a second runs, a line on standard error says how far it has got,
// when standard error is a terminal; the line is cleared at the end.
class ProgressLine {
public:
    explicit ProgressLine(std::size_t total)
        : total_(total), start_(std::chrono::steady_clock::now()), on_(isatty(STDERR_FILENO)) {}
    ~ProgressLine() {
        if (shown_) std::fputs("\r\033[K", stderr);
    }
    void update(std::size_t done) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        shown_ = true;
        std::fprintf(stderr, "\rtrafo-calc: %zu из %zu точек", done, total_);
        std::fflush(stderr);
    }

private:
    std::size_t total_;
    std::chrono::steady_clock::time_point start_, last_{};
    bool on_, shown_ = false;
};

// A sweep: every point of the grid (or of this shard of it) as an ordinary calculation of texts.
int run_sweep(const std::vector<std::string>& definitions, const trafo::sweep::Base& base,
              const std::string& format, unsigned jobs, const trafo::sweep::Shard& shard,
              const trafo::CalcControl& control, const std::string& plot_file) {
    namespace sw = trafo::sweep;
    std::vector<sw::Axis> axes;
    for (const std::string& definition : definitions) {
        sw::Axis axis;
        if (trafo::Status st = sw::parse_axis(definition, axis); !st) {
            trafo_calc::print_usage_error(st.message());
            return kUsage;
        }
        axes.push_back(std::move(axis));
    }
    sw::Grid grid;
    if (trafo::Status st = sw::Grid::Make(std::move(axes), grid); !st) {
        trafo_calc::print_usage_error(st.message());
        return kUsage;
    }
    if (!plot_file.empty())
        if (trafo::Status st = sw::check_plottable(grid); !st) {
            trafo_calc::print_usage_error(st.message());
            return kUsage;
        }
    const auto [first, last] = shard.range(grid.size());
    std::vector<trafo::pictures::SweepPoint> plotted(plot_file.empty() ? 0 : last - first);
    const bool json = format == "json";
    std::size_t refused = 0, rows = 0;
    std::string first_refusal;
    std::cout << (json ? "[" : sw::csv_header(grid));
    ProgressLine progress(last - first);
    sw::run_points(
        {first, last, jobs, [&](std::size_t done) { progress.update(done); }},
        [&](std::size_t i) {
            const sw::Point point = sw::compute_point(grid, base, i, control);
            if (!plotted.empty()) plotted[i - first] = sw::plot_point(grid, base, point);
            return sw::Row{
                json ? indented(sw::point_json(grid, point).dump(2)) : sw::csv_row(point),
                point.status.ok() ? "" : point.status.message()};
        },
        [&](const sw::Row& row) {
            if (!row.refusal.empty() && refused++ == 0) first_refusal = row.refusal;
            if (json) std::cout << (rows == 0 ? "\n" : ",\n");
            std::cout << row.text;
            ++rows;
        });
    if (json) std::cout << (rows == 0 ? "]\n" : "\n]\n");
    const bool written = trafo_calc::flush_standard_output();
    if (!plot_file.empty())
        if (trafo::Status st = trafo::pictures::write_sweep_plot(
                plot_file, sw::make_plot(grid, base, first, plotted));
            !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
    if (refused > 0) {
        trafo_calc::print_error(base::format(
            base::trn("calculation refused at {1} of {2} point; first reason: {3}",
                      "calculation refused at {1} of {2} points; first reason: {3}", rows),
            {std::to_string(refused), std::to_string(rows), first_refusal}));
        return kRefused;
    }
    return written ? kDone : kRefused;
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
    app.add_option("--format", format,
                   "output on standard output: table (the default), report, json; csv (the "
                   "default with --sweep) or json for a sweep")
        ->check(CLI::IsMember({"table", "report", "json", "csv"}));
    std::vector<std::string> sweeps;
    app.add_option("--sweep", sweeps,
                   "NAME=FROM:TO:COUNT[:log] or NAME=V1,V2,...: a grid of calculations; NAME is an "
                   "input (Ko Kc Kf R Pg B1 AF Fn Fk GMH GMK gc F1 P1 am gk t F), a bound (B.lo "
                   "B.hi j.lo ... Z.hi) or core, criterion, material; repeat for more axes, the "
                   "first varying slowest")
        ->take_last()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->expected(1);
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    app.add_option("--jobs", jobs, "worker threads of a sweep (default: every core)")
        ->check(CLI::Range(1u, 4096u));
    std::string shard_text;
    app.add_option("--shard", shard_text,
                   "K/N: compute only the K-th of N contiguous slices of the sweep's grid");
    std::string plot_file, drawing_file;
    app.add_option("--plot", plot_file,
                   "FILE.svg|png|pdf: plot a sweep of one or two parameters (criterion, "
                   "temperature rise, efficiency and losses against the first)")
        ->check(refuse_empty_name, "FILE");
    app.add_option("--drawing", drawing_file,
                   "FILE.svg|png|pdf: dimensioned drawing of the optimum of one calculation")
        ->check(refuse_empty_name, "FILE");
    long max_evaluations = 0;
    app.add_option("--max-evaluations", max_evaluations,
                   "refuse a calculation (each point of a sweep) that needs more objective "
                   "evaluations than this")
        ->check(CLI::PositiveNumber);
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
    const bool sweeping = !sweeps.empty() || format == "csv";
    if (sweeping && format != "csv" && format != "json" && app.count("--format")) {
        trafo_calc::print_usage_error("--format " + format +
                                      " does not go with --sweep (csv or json)");
        return kUsage;
    }
    if (sweeping && !out_file.empty()) {
        trafo_calc::print_usage_error("-o writes the report of one calculation, not of a sweep");
        return kUsage;
    }
    if (sweeping && !drawing_file.empty()) {
        trafo_calc::print_usage_error("--drawing shows one calculation, not a sweep");
        return kUsage;
    }
    if (!plot_file.empty() && sweeps.empty()) {
        trafo_calc::print_usage_error("--plot needs --sweep");
        return kUsage;
    }
    if (!sweeping && (app.count("--shard") || app.count("--jobs"))) {
        trafo_calc::print_usage_error("--jobs and --shard go with --sweep");
        return kUsage;
    }
    trafo::sweep::Shard shard;
    if (!shard_text.empty())
        if (trafo::Status st = trafo::sweep::parse_shard(shard_text, shard); !st) {
            trafo_calc::print_usage_error(st.message());
            return kUsage;
        }
    trafo::CalcControl control;
    control.max_evaluations = max_evaluations;
    trafo::set_options({core.flag(), criterion.flag(), material.flag()});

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
    if (sweeping)
        return run_sweep(sweeps, {par, bound, trafo::current_options()},
                         format == "json" ? "json" : "csv", jobs, shard, control, plot_file);

    if (trafo::Test(bound)) {
        for (const char* line : trafo::kInductionErrorLines)
            trafo_calc::print_lines(std::cerr, std::string(line) + "\n");
        return kInductionRange;
    }
    trafo::CalcReport report;
    if (trafo::Status st = trafo::Equals(par, bound, res, &report, control); !st) {
        trafo_calc::print_error(st.message());
        return kRefused;
    }
    if (!drawing_file.empty())
        if (trafo::Status st = trafo::pictures::write_drawing(
                drawing_file, {report.geometry, trafo::pictures::title_block(report)});
            !st) {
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

    if (format == "report")
        std::cout << trafo::report_lines(report);
    else if (format == "json")
        std::cout << trafo::report_json(report).dump(2) << '\n';
    else
        std::cout << trafo::report_table(report);
    return trafo_calc::flush_standard_output() ? kDone : kRefused;
}

}  // namespace

int main(int argc, char** argv) {
    trafo::guard_file_writes_against_signals();
    trafo_calc::speak_the_locale_language();
    try {
        return run_calc(argc, argv);
    } catch (const std::exception& e) {
        trafo_calc::print_error(e.what());
        return kRefused;
    }
}
