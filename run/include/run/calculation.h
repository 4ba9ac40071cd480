// The calculation run: the induction-range test and the whole calculation from the texts of Par
// and MyBound to the eighteen result texts of Res, over the numeric module's state, and the
// report of one calculation that the batch command prints.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/i18n.h"
#include "run/catalogue.h"
#include "run/geometry.h"
#include "run/records.h"
#include "run/status.h"
#include "run/windings.h"

namespace trafo {

// Upper limit of the induction search range for each core material (F3).
extern const long double kInductionLimit[3];

// The option flags of the numeric module: F1 core type (0 shell-type, 1 toroidal), F2 criterion
// (0 minimum mass, 1 minimum volume), F3 core material (0 ferrite, 1 permalloy, 2 electrical
// steel).
struct CalcOptions {
    std::uint8_t F1 = 0, F2 = 0, F3 = 0;
};
CalcOptions current_options();
void set_options(const CalcOptions& options);

// Which search a calculation runs: the nine pattern searches from the diagonal of the search box,
// or those and then the thorough search (Unit1::thorough_search), which keeps the best design
// whose temperature rise keeps within the allowed one.
enum class Search : std::uint8_t { exact, thorough };

// True when the upper induction bound typed in MyBound exceeds the limit of the material chosen
// by F3, so that the calculation must not run. A bound that is not a number passes here; the
// calculation itself refuses it.
bool Test(const TMyBound& bound);

// Everything one calculation took and found, as plain numbers and the texts shown. Every number
// is a value of the module's 6-byte reals, held exactly.
struct CalcReport {
    CalcOptions options;

    struct Number {
        std::string text;
        double value = 0;
    };
    std::array<Number, 18> inputs;  // Par1 .. Par18 and the numbers read from them

    struct Range {
        Number lower, upper;
    };
    std::array<Range, 5> bounds;  // B, j, X, Y, Z: MyBound's texts and the numbers xl, xp

    // Res1 .. Res18: the value of each result (the efficiency in percent) and its text as Res
    // holds it (Res3 .. Res5 cut to 8 characters).
    std::array<Number, 18> results;

    // Where the optimum of B, j, X, Y, Z stands in its search range.
    enum class Position { inside, lower, upper };
    std::array<Position, 5> at_bound{};

    struct Temperature {
        double allowed = 0;         // Par17
        double at_optimum = 0;      // t
        bool limit_active = false;  // t is within 0.1 % of the allowed rise, or above it
        bool exceeded = false;      // t is above the allowed rise
    } temperature;

    // What each of the nine optimiser runs found, for callers who show how far the starts agree.
    struct Run {
        double start_fraction = 0;
        std::array<double, 5> optimum{};  // B, j, X, Y, Z
        double criterion = 0;             // Ves or Vf at the run's optimum, by F2
        double temperature = 0;           // t at the run's optimum
        long evaluations = 0;             // objective evaluations, the starting point included
    };
    std::array<Run, 9> runs;
    int chosen_run = 0;  // 1..9
    long evaluations = 0;
    // The calculation was stopped, by the evaluation limit or its progress hook, and refused; of
    // the rest only evaluations is set then.
    bool stopped = false;

    // The sizes of the core and windings at the optimum, for a drawing.
    DesignGeometry geometry;

    // The search that ran, and what the nine runs alone found beside what is reported. For the
    // exact search both criteria are the same and the gain is 0.
    struct SearchSummary {
        Search method = Search::exact;
        bool exact_found = false;    // the nine runs found a design (criterion below 100000)
        double exact_criterion = 0;  // Ves or Vf of their best, by F2
        double criterion = 0;        // of the reported optimum
        double gain_percent = 0;     // (exact_criterion - criterion) / exact_criterion · 100
    } search;

    // The windings of the optimum, when the calculation was given voltages.
    std::optional<Windings> windings;

    // A rating (Rate): the core, the stack its design takes, and the largest power it carries.
    // The nine runs and the search summary then mean nothing: no search ran.
    struct RatedCore {
        Core core;
        double stack_mm = 0;        // bm of the design (toroidal: the ring's height)
        bool stack_chosen = false;  // chosen within the bounds of Y, or among the core's stacks
        // The largest overall power Pg (V*A) within the bounds and the allowed temperature rise
        // at that stack, the other inputs as they are.
        double max_power = 0;
    };
    std::optional<RatedCore> core;
};

// Where a calculation has got to: the run (1..9) and the objective evaluations made so far.
struct CalcProgress {
    int run = 1;
    long evaluations = 0;
};

// How far a calculation may go and who hears of its progress. The default sets neither and costs
// nothing.
struct CalcControl {
    // Objective evaluations the nine runs may make together; 0: no limit. A calculation that
    // needs more is refused, so that a very wide search range cannot run on for minutes.
    long max_evaluations = 0;
    // Called every progress_interval evaluations; returning false stops the calculation, which
    // is then refused with kCalculationStopped.
    std::function<bool(const CalcProgress&)> progress;
    long progress_interval = 4096;
    // The search to run. The progress hook hears of the nine runs; the thorough search after them
    // takes a few milliseconds and counts against max_evaluations like they do.
    Search search = Search::exact;
    // With voltages, the report also holds the optimum's windings, made as these options say.
    std::optional<Voltages> voltages;
    WindingOptions winding_options;
    // Threads the thorough search may spread its work over when nothing watches or limits it, for
    // a calculation of its own (trafo-calc's, the Python module's); the same result for any
    // number. A sweep's workers keep 1: they use the cores already.
    int threads = 1;
    // With a core, Calculate rates it (Rate) instead of searching for the optimum.
    std::optional<Core> core;
};

// The message of a calculation stopped by its progress hook.
inline constexpr const char* kCalculationStopped = base::tr_mark("The calculation was stopped.");

// Converts Par and MyBound into the module's numbers, runs the optimiser from nine starting
// points on the diagonal of the search box, keeps the best run by the plain criterion (or, with
// control.search thorough, goes on to the thorough search and keeps its optimum) and writes
// the results into Res (and the whole calculation into *report, when given). Refuses, naming the
// field, a text that is not a number, a value the models cannot take and a lower bound above its
// upper one (equal bounds fix the variable); refuses a calculation whose numbers overflow, one
// that finds no admissible design (for the thorough search: none within the allowed
// temperature rise), windings the voltages cannot give, and one that goes past
// control.max_evaluations or is stopped by its progress hook (*report then holds only the
// evaluations made). On any refusal Res and the module's numbers keep what they held, and so does
// *report but for that count; *refused, when given, tells the field the refusal named (none when it
// names none).
Status Equals(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report = nullptr,
              const CalcControl& control = {}, FieldRef* refused = nullptr);

// The best design on a given core, of the core type F1 (which core.type must be): B within its
// bounds, j from the model's power relation for the core's cross-section at that B and within its
// bounds, the temperature rise within the allowed one; the stack the smallest that admits such a
// B where it is free (within the bounds of Y, or among the core's stacks), and at that stack the B
// of least total loss pc + pk. The X and Z of the core and a given stack are not held to their
// bounds. The results are the model's own at that point, as from Equals, with report->core. The
// same refusals of the texts as Equals; a core that cannot do the job is refused with the reason:
// the least rise reachable on it and at which B, or the bound of j that no B within its bounds
// meets. control.voltages adds the windings; the search and the evaluation limit play no part.
Status Rate(const TPar& par, const TMyBound& bound, const Core& core, TRes& res,
            CalcReport* report = nullptr, const CalcControl& control = {},
            FieldRef* refused = nullptr);

// Equals, or with control.core Rate on that core: the one calculation the batch command, the
// sweeps and the Python module make.
Status Calculate(const TPar& par, const TMyBound& bound, TRes& res, CalcReport* report = nullptr,
                 const CalcControl& control = {}, FieldRef* refused = nullptr);

// Every core of a catalogue rated for one problem.
struct RankReport {
    CalcOptions options;
    std::string catalogue;  // its name
    // The continuous optimum of the same problem and bounds (the thorough search), or why there
    // is none.
    std::optional<CalcReport> optimum;
    std::string optimum_refusal;
    struct Entry {
        Core core;
        bool feasible = false;
        CalcReport report;   // feasible: the rating's
        std::string reason;  // not feasible: why
        // feasible, with an optimum: (criterion - the optimum's) / the optimum's · 100; below 0
        // for a core whose proportions lie outside the bounds of X and Z.
        std::optional<double> penalty_percent;
    };
    // Those that do the job first, lightest (smallest, by F2) first; then the others in the
    // catalogue's order.
    std::vector<Entry> cores;
};

// Rates every core of the catalogue (of the core type F1) and the continuous optimum. Refuses, as
// Equals does, texts that cannot be calculated with; leaves the module's numbers as they were.
Status Rank(const TPar& par, const TMyBound& bound, const Catalogue& catalogue, RankReport& out,
            FieldRef* refused = nullptr);

}  // namespace trafo
