// trafo-calc: the whole calculation from a shell. It does what the interactive program does when
// the user loads an input data file (or takes the dialogs' defaults) and presses on to the
// results, and prints them as a table, as the report's lines, or as JSON; or it sweeps a grid of
// such calculations on all cores and prints one CSV row or JSON object per point.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/i18n.h"
#include "run/calculation.h"
#include "run/catalogue.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/file_writer.h"
#include "run/records.h"
#include "run/texts.h"
#include "run/windings.h"
#include "tools/calc_texts.h"
#include "tools/cores.h"
#include "tools/help.h"
#include "tools/language.h"
#include "tools/messages.h"
#include "tools/output.h"
#include "tools/picture_name.h"
#include "tools/pictures.h"
#include "tools/report.h"
#include "tools/runner.h"
#include "tools/settings.h"
#include "tools/sweep.h"
#include "tools/sweep_plot.h"

namespace {

// kSomeRefused: a sweep whose every row was written, some of them refused points' (their rows
// say why): done, but not every point calculated, which scripts may take as success.
enum ExitCode { kDone = 0, kRefused = 1, kUsage = 2, kInductionRange = 3, kSomeRefused = 4 };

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
        const std::string line = base::format(trafo::calc_text::progress(total_),
                                              {std::to_string(done), std::to_string(total_)});
        std::fprintf(stderr, "\r%s", line.c_str());
        std::fflush(stderr);
    }

private:
    std::size_t total_;
    std::chrono::steady_clock::time_point start_, last_{};
    bool on_, shown_ = false;
};

// A sweep: every point of the grid (or of this shard of it) as an ordinary calculation of texts.
// Its rows go to standard output as they come; the first that cannot be written stops it.
int run_sweep(const trafo::sweep::Grid& grid, const trafo::sweep::Base& base, bool json,
              unsigned jobs, const trafo::sweep::Shard& shard, const trafo::CalcControl& control,
              const std::string& plot_file) {
    namespace sw = trafo::sweep;
    // Plain names rather than a structured binding: the lambdas below capture them.
    const std::pair<std::size_t, std::size_t> range = shard.range(grid.size());
    const std::size_t first = range.first, last = range.second;
    std::vector<trafo::pictures::SweepPoint> plotted(plot_file.empty() ? 0 : last - first);
    std::size_t refused = 0, rows = 0;
    std::string first_refusal;
    sw::DescriptorOutput out(STDOUT_FILENO);
    if (out.write(json ? "[" : sw::csv_header(grid, control))) {
        ProgressLine progress(last - first);
        sw::run_points(
            {first, last, jobs, [&](std::size_t done) { progress.update(done); }},
            [&](std::size_t i) {
                const sw::Point point = sw::compute_point(grid, base, i, control);
                if (!plotted.empty()) plotted[i - first] = sw::plot_point(grid, base, point);
                return sw::Row{json ? (i == first ? "\n" : ",\n") +
                                          indented(sw::point_json(grid, point, control).dump(2))
                                    : sw::csv_row(point, control),
                               point.status.ok() ? "" : point.status.message()};
            },
            [&](const sw::Row& row) {
                if (!out.write(row.text)) return false;
                if (!row.refusal.empty() && refused++ == 0) first_refusal = row.refusal;
                ++rows;
                return true;
            });
    }
    if (json) out.write(rows == 0 ? "]\n" : "\n]\n");
    if (out.error() != 0) {
        trafo_calc::print_output_error(out.error());
        return kRefused;
    }
    if (!plot_file.empty())
        if (trafo::Status st = sw::draw_sweep_plot(
                plot_file, sw::make_plot(grid, base, first, std::move(plotted), control.search,
                                         control.core ? &*control.core : nullptr));
            !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
    if (refused > 0) {
        trafo_calc::print_error(
            base::format(trafo::calc_text::refused_points(rows),
                         {std::to_string(refused), std::to_string(rows), first_refusal}));
        return kSomeRefused;
    }
    return kDone;
}

// One calculation as the row of a sweep without axes, under its header.
std::string single_csv(const trafo::CalcReport& report, const trafo::CalcControl& control) {
    namespace sw = trafo::sweep;
    sw::Grid none;
    sw::Grid::Make({}, none);
    sw::Point point;
    point.report = report;
    return sw::csv_header(none, control) + sw::csv_row(point, control);
}

// The results report in its file form: into the file named by -o, or on standard output for
// "-" (instead of the --format output).
trafo::Status write_report(const std::string& out_file, const trafo::TRes& res,
                           const trafo::CalcReport& report) {
    const std::vector<std::string> notes = trafo::report_notes(report);
    if (out_file != "-") return trafo::write_results_file(out_file, res, notes);
    std::string bytes;
    if (trafo::Status st = trafo::format_results(res, bytes, notes); !st) return st;
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return trafo::Status::Ok();
}

// What CLI11 says for a usage error, or the help or version asked for, through the message
// edge. A usage error quotes the arguments, which may hold anything: it is kept to one line.
// CLI11 asks for the help or the version before it looks for arguments it does not know: these
// are refused all the same, so that a mistyped option is never taken for a wish for the help.
int parse_exit(const CLI::App& app, const CLI::ParseError& e) {
    namespace ct = trafo::calc_text;
    const bool extras = dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr ||
                        (e.get_exit_code() == 0 && !app.remaining().empty());
    if (e.get_exit_code() != 0 || extras) {
        std::string what = e.what();
        if (extras) {
            const std::vector<std::string> extra = app.remaining();
            std::string words;
            for (const std::string& w : extra) words += (words.empty() ? "" : " ") + w;
            what = ct::say(ct::unexpected_arguments(extra.size()), {words});
        } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
            // CLI11 names the option first: "--core: 1 required ... missing".
            what = ct::say(ct::kNeedsValue, {what.substr(0, what.find(':'))});
        }
        trafo_calc::print_usage_error(what);
        return kUsage;
    }
    std::ostringstream out;
    if (dynamic_cast<const CLI::CallForHelp*>(&e))
        out << trafo_calc::help_text();
    else
        app.exit(e, out);
    trafo_calc::print_lines(std::cout, out.str());
    return trafo_calc::flush_standard_output() ? kDone : kRefused;
}

// A value that must be one of the words; the message in the user's language.
CLI::Validator one_of(std::vector<std::string> words) {
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : ", ") + w;
    return CLI::Validator(
        [words = std::move(words), list](std::string& value) -> std::string {
            if (std::find(words.begin(), words.end(), value) != words.end()) return "";
            return trafo::calc_text::say(trafo::calc_text::kNotOneOf, {value, list});
        },
        "");
}

// A whole number from lo to hi, checked on the text before it is converted.
CLI::Validator whole_number(long lo, long hi) {
    return CLI::Validator(
        [lo, hi](std::string& value) -> std::string {
            long v = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, v);
            if (!value.empty() && ec == std::errc() && ptr == end && v >= lo && v <= hi) return "";
            return trafo::calc_text::say(trafo::calc_text::kNotWholeInRange,
                                         {value, std::to_string(lo), std::to_string(hi)});
        },
        "");
}

// A file name given as an empty text is a mistake, not a wish for the default.
std::string refuse_empty_name(const std::string& name) {
    return name.empty() ? trafo::calc_text::say(trafo::calc_text::kEmptyFileName) : "";
}

// The input data file named on the command line, or standard input for "-".
trafo::Status read_input(const std::string& in_file, trafo::TPar& par, trafo::TMyBound& bound) {
    if (in_file == "-")
        return trafo::read_input_stream(0, trafo::calc_text::say(trafo::calc_text::kStandardInput),
                                        par, bound);
    return trafo::read_input_file(in_file, par, bound);
}

// --rank: every core of the catalogue for the design, as a table, JSON or CSV.
int run_rank(const trafo::sweep::Base& design, const trafo::Catalogue& catalogue,
             const std::string& format, std::size_t top) {
    trafo::RankReport rank;
    if (trafo::Status st = trafo::Rank(design.par, design.bound, catalogue, rank); !st) {
        trafo_calc::print_error(st.message());
        return kRefused;
    }
    if (format == "json")
        std::cout << trafo::rank_json(rank).dump(2) << '\n';
    else if (format == "csv")
        std::cout << trafo::rank_csv(rank);
    else
        std::cout << trafo::rank_table(rank, top);
    return trafo_calc::flush_standard_output() ? kDone : kRefused;
}

// The command line as the options leave it.
struct CommandLine {
    NamedOption<2> core{trafo::kCoreNames, "shell"}, criterion{trafo::kCriterionNames, "mass"};
    NamedOption<3> material{trafo::kMaterialNames, "ferrite"};
    std::string format = "table", out_file, in_file, shard, plot_file, drawing_file;
    std::string search = "exact", voltages;
    // The options of the windings by name, as typed.
    std::vector<std::pair<const char*, std::string>> winding_options;
    std::string rate, catalogue;
    bool rank = false;
    std::size_t top = 10;
    std::vector<std::string> sets, sweeps;
    unsigned jobs = trafo::sweep::default_jobs();
    long max_evaluations = 0;
};

// Adds an option under the names its help entry has; an option given twice takes the last value,
// a repeatable one (a vector) one value per occurrence.
template <class T>
CLI::Option* add(CLI::App& app, const char* names, T& value) {
    const trafo_calc::OptionHelp* help = trafo_calc::option_help(names);
    if (!help) throw std::logic_error(std::string("no help for ") + names);
    CLI::Option* o = app.add_option(names, value, help->text);
    if constexpr (CLI::detail::is_mutable_container<T>::value)
        o->expected(1)->allow_extra_args(false)->multi_option_policy(
            CLI::MultiOptionPolicy::TakeAll);
    else
        o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return o;
}

void add_options(CLI::App& app, CommandLine& c) {
    app.set_help_flag("-h,--help", trafo_calc::option_help("-h,--help")->text);
    app.set_version_flag("--version",
                         std::string("trafo-calc (trafo) ") + trafo::program_version() + "\n" +
                             trafo::calc_text::say(trafo::calc_text::kLicence),
                         trafo_calc::option_help("--version")->text);
    add(app, "--core", c.core.value)->check(one_of(c.core.choices()));
    add(app, "--criterion", c.criterion.value)->check(one_of(c.criterion.choices()));
    add(app, "--material", c.material.value)->check(one_of(c.material.choices()));
    add(app, "--set", c.sets);
    add(app, "--search", c.search)->check(one_of({"exact", "thorough"}));
    add(app, "--voltages", c.voltages);
    for (const char* name : trafo::kWindingOptionNames) c.winding_options.push_back({name, ""});
    for (auto& [name, text] : c.winding_options) add(app, name, text);
    add(app, "--rate", c.rate);
    app.add_flag("--rank", c.rank, trafo_calc::option_help("--rank")->text);
    add(app, "--catalogue", c.catalogue)->check(refuse_empty_name, "FILE");
    add(app, "--top", c.top)->check(whole_number(1, 1000000));
    add(app, "--max-evaluations", c.max_evaluations)
        ->check(whole_number(1, std::numeric_limits<long>::max()));
    add(app, "--format", c.format)->check(one_of({"table", "report", "json", "csv"}));
    add(app, "-o,--output", c.out_file)->check(refuse_empty_name, "FILE");
    add(app, "--sweep", c.sweeps);
    add(app, "--jobs", c.jobs)->check(whole_number(1, 4096));
    add(app, "--shard", c.shard);
    add(app, "--drawing", c.drawing_file)->check(refuse_empty_name, "FILE");
    add(app, "--plot", c.plot_file)->check(refuse_empty_name, "FILE");
    app.add_option("input", c.in_file)->check(refuse_empty_name, "FILE");
}

// What the options ask for, checked before anything is read or calculated.
struct Plan {
    bool sweeping = false;
    trafo::sweep::Grid grid;
    trafo::sweep::Shard shard;
    std::vector<trafo::sweep::Setting> settings;
    std::optional<trafo::Voltages> voltages;
    trafo::WindingOptions winding_options;
};

trafo::Status make_plan(const CLI::App& app, const CommandLine& c, Plan& plan) {
    namespace sw = trafo::sweep;
    namespace text = trafo::calc_text;
    using trafo::Status;
    plan.sweeping = !c.sweeps.empty();
    if (plan.sweeping && c.format != "csv" && c.format != "json" && app.count("--format"))
        return Status::Error(text::say(text::kFormatNotForSweep, {c.format}));
    if (plan.sweeping && !c.out_file.empty())
        return Status::Error(text::say(text::kOutputNotForSweep));
    if (plan.sweeping && !c.drawing_file.empty())
        return Status::Error(text::say(text::kDrawingNotForSweep));
    if (!c.plot_file.empty() && c.sweeps.empty())
        return Status::Error(text::say(text::kPlotNeedsSweep));
    if (!plan.sweeping && (app.count("--shard") || app.count("--jobs")))
        return Status::Error(text::say(text::kJobsNeedSweep));
    if (c.out_file == "-" && c.format != "table")
        return Status::Error(text::say(text::kOutputBesideFormat, {c.format}));
    const bool rating = app.count("--rate") > 0;
    if (c.rank && rating) return Status::Error(text::say(text::kRankWithRate));
    if (c.rank && plan.sweeping) return Status::Error(text::say(text::kRankWithSweep));
    if (c.rank)
        for (const char* option : {"-o", "--drawing", "--voltages"})
            if (app.count(option)) return Status::Error(text::say(text::kNotWithRank, {option}));
    if (c.rank && c.format == "report")
        return Status::Error(text::say(text::kNotWithRank, {"--format report"}));
    if (app.count("--catalogue") && !c.rank && !rating)
        return Status::Error(text::say(text::kCatalogueAlone));
    if (app.count("--top") && !c.rank) return Status::Error(text::say(text::kTopAlone));
    if (!c.shard.empty())
        if (Status st = sw::parse_shard(c.shard, plan.shard); !st) return st;
    if (app.count("--voltages")) {
        trafo::Voltages v;
        if (Status st = trafo::parse_voltages(c.voltages, v); !st) return st;
        plan.voltages = v;
    }
    for (const auto& [name, text] : c.winding_options) {
        if (!app.count(name)) continue;
        if (!plan.voltages) return Status::Error(text::say(text::kNeedsVoltages, {name}));
        if (Status st = trafo::parse_winding_option(name, text, plan.winding_options); !st)
            return st;
    }
    for (const std::string& definition : c.sets) {
        sw::Setting s;
        if (Status st = sw::parse_setting(definition, s); !st) return st;
        plan.settings.push_back(std::move(s));
    }
    sw::Base scratch;
    if (Status st = sw::apply_settings(plan.settings, scratch); !st) return st;
    if (Status st = sw::Grid::Parse(c.sweeps, plan.grid); !st) return st;
    for (const sw::Setting& s : plan.settings)
        for (const sw::Axis& a : plan.grid.axes())
            if (s.field.same_as(a))
                return Status::Error(text::say(text::kSetAndSwept, {s.field.name, a.name}));
    // An option given by its own name is not given again by --set or --sweep.
    for (const char* option : {"core", "criterion", "material"}) {
        if (!app.count(std::string("--") + option)) continue;
        sw::Field field;
        sw::find_field(option, field);
        for (const sw::Setting& s : plan.settings)
            if (s.field.same_as(field))
                return Status::Error(
                    text::say(text::kOptionAndSet, {option, s.field.name + "=" + s.text}));
        for (const sw::Axis& a : plan.grid.axes())
            if (a.same_as(field))
                return Status::Error(text::say(text::kOptionAndSwept, {option, a.name}));
    }
    if (!c.plot_file.empty()) {
        if (Status st = sw::check_plottable(plan.grid); !st) return st;
        if (Status st = sw::check_picture_name("--plot", c.plot_file); !st) return st;
    }
    if (!c.drawing_file.empty())
        if (Status st = sw::check_picture_name("--drawing", c.drawing_file); !st) return st;
    return Status::Ok();
}

int run_calc(int argc, char** argv) {
    CLI::App app{"trafo-calc"};
    CommandLine c;
    add_options(app, c);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parse_exit(app, e);
    }
    Plan plan;
    if (trafo::Status st = make_plan(app, c, plan); !st) {
        trafo_calc::print_usage_error(st.message());
        return kUsage;
    }
    trafo::CalcControl control;
    control.max_evaluations = c.max_evaluations;
    control.search = c.search == "thorough" ? trafo::Search::thorough : trafo::Search::exact;
    control.voltages = plan.voltages;
    control.winding_options = plan.winding_options;

    trafo::sweep::Base design;
    design.options = {c.core.flag(), c.criterion.flag(), c.material.flag()};
    if (!c.in_file.empty()) {
        if (trafo::Status st = read_input(c.in_file, design.par, design.bound); !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
    }
    trafo::fill_default_params(design.par);
    trafo::fill_default_bounds(design.bound);
    trafo::sweep::apply_settings(plan.settings, design);  // checked by make_plan
    trafo::Catalogue file_catalogue;
    const trafo::Catalogue* in_use = nullptr;
    if (trafo::Status st =
            trafo::catalogue_in_use(c.catalogue, design.options.F1, file_catalogue, in_use);
        !st) {
        trafo_calc::print_error(st.message());
        return kRefused;
    }
    const trafo::Catalogue& catalogue = *in_use;
    if (app.count("--rate")) {
        trafo::Core core;
        if (trafo::Status st = trafo::find_rated_core(c.rate, catalogue, design.options.F1, core);
            !st) {
            trafo_calc::print_usage_error(st.message());
            return kUsage;
        }
        control.core = core;
    }
    if (plan.sweeping)
        return run_sweep(plan.grid, design, c.format == "json", c.jobs, plan.shard, control,
                         c.plot_file);

    trafo::set_options(design.options);
    if (trafo::Test(design.bound)) {
        trafo_calc::print_error(trafo::sweep::induction_message(design.bound, design.options));
        return kInductionRange;
    }
    if (c.rank) return run_rank(design, catalogue, c.format, c.top);
    trafo::TRes res;
    trafo::CalcReport report;
    if (trafo::Status st = trafo::Calculate(design.par, design.bound, res, &report, control); !st) {
        trafo_calc::print_error(st.message());
        return kRefused;
    }
    if (!c.drawing_file.empty())
        if (trafo::Status st = trafo::sweep::draw_optimum(c.drawing_file, report); !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
    if (!c.out_file.empty()) {
        if (trafo::Status st = write_report(c.out_file, res, report); !st) {
            trafo_calc::print_error(st.message());
            return kRefused;
        }
        if (c.out_file == "-") return trafo_calc::flush_standard_output() ? kDone : kRefused;
    }

    if (c.format == "report")
        std::cout << trafo::report_lines(report);
    else if (c.format == "json")
        std::cout << trafo::report_json(report).dump(2) << '\n';
    else if (c.format == "csv")
        std::cout << single_csv(report, control);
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
