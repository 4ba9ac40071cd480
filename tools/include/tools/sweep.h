// Sweeps: a grid of calculations over inputs, bounds and options, each point an ordinary
// calculation of the texts a user could have typed. The grid's axes, their point texts, the
// order of the points, shards of the grid and the CSV form of its rows.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/MyProc2.h"
#include "run/calculation.h"
#include "run/records.h"
#include "run/status.h"
#include "tools/settings.h"

namespace trafo::sweep {

// An axis: a field or option and the texts of its points: a list's, or a range's, whose texts
// are made one at a time when a point asks for its own, so that an axis of any length costs
// nothing before its first point and a shard makes only the texts of its points.
struct Axis : Field {
    std::vector<std::string> texts;  // a list's points: the field's texts or the option's words
    bool log = false;                // geometric spacing: the plot's axis is logarithmic
    // A range: count points from `from` to `to` (texts is empty).
    bool range = false;
    long double from = 0, to = 0;
    std::size_t count = 0;

    std::size_t size() const { return range ? count : texts.size(); }
    // The text of point i (0-based).
    std::string text(std::size_t i) const;
};

// The refusal of a calculation whose upper induction bound the material of the options does not
// allow (Test), on one line: the bound, the material's limit and what to change.
std::string induction_message(const TMyBound& bound, const CalcOptions& options);

// Parses "NAME=FROM:TO:COUNT[:log]" or "NAME=V1,V2,..." (numbers for an input or a bound, words
// for an option) and makes the texts of its points. A fault is refused with a message naming it.
Status parse_axis(std::string_view definition, Axis& out);

// The text a field of 8 characters holds for v (the rule of loaded values).
using MyProc2::field_text;

// The text a sweep types for the number written `shown` (an item of a list of --sweep), or the
// refusal saying why no field holds it.
Status number_text(std::string_view shown, std::string& out);

// The grid of all combinations of the axes' points, the first axis varying slowest.
class Grid {
public:
    static constexpr std::size_t kMaxPoints = 1'000'000;
    // Refuses a grid of more than kMaxPoints points, and a field or option swept twice.
    static Status Make(std::vector<Axis> axes, Grid& out);
    // The grid of the axes' definitions (parse_axis), each read, the names checked for repeats
    // and the grid's size counted before any axis makes the texts of its points.
    static Status Parse(const std::vector<std::string>& definitions, Grid& out);

    const std::vector<Axis>& axes() const { return axes_; }
    std::size_t size() const { return size_; }
    // The point number of each axis (0-based) at grid position i.
    std::vector<std::size_t> coordinates(std::size_t i) const;

private:
    std::vector<Axis> axes_;
    std::size_t size_ = 0;
};

// Shard K of N: a contiguous slice of the grid, so that the slices' rows put one after the
// other in the order K = 1..N are the whole grid's rows.
struct Shard {
    std::size_t k = 1, n = 1;
    // Grid positions [first, second) of this shard in a grid of `total` points.
    std::pair<std::size_t, std::size_t> range(std::size_t total) const;
};
// Parses "K/N" with 1 <= K <= N.
Status parse_shard(std::string_view text, Shard& out);

// A field of a CSV row, quoted as RFC 4180 asks when it holds a comma, a quote or a line break.
std::string csv_field(std::string_view text);

// How a point's calculation ended, as a stable word for the CSV's status column and the JSON's
// "status": ok, refused (a text no field takes, out of the models' domain, no admissible design,
// windings the voltages cannot give), induction (an upper induction bound the material does not
// allow) or stopped (over the evaluation limit).
enum class Outcome { ok, refused, induction, stopped };
const char* outcome_name(Outcome outcome);

// One point of the grid, calculated: the texts of its swept columns, and its report, or how it
// was refused and the refusal's message.
struct Point {
    std::vector<std::string> texts;
    Status status = Status::Ok();
    Outcome outcome = Outcome::ok;
    CalcReport report;
};

// The calculation of grid position i, with the thread's own numeric module state: the base's
// texts with the point's texts typed over their fields (type_over), the calculation that --set
// of the same texts makes.
Point compute_point(const Grid& grid, const Base& base, std::size_t i, const CalcControl& control);

// The CSV of a sweep: the swept columns headed "swept." and their names (swept.F, swept.B.hi),
// so that no heading is repeated; the eighteen result texts as shown (headed by their keys: B,
// j, X, ...); the same eighteen at full precision (B_value, ...); where B, j, X, Y, Z stand in
// their ranges (B_at_bound: lower, upper or empty); whether the temperature limit is active
// (t_limit_active) and whether the rise is above the allowed one (t_exceeded); the outcome's
// word (status) and, last, the refusal's message (empty for ok). The calculation's control adds
// columns before the status: after the
// thorough search, search, exact_criterion and gain_percent (the nine runs' criterion and the
// gain on it, empty where they found nothing); with voltages, every field of the JSON object
// windings but its options, under its path there (first.turns ... second.build_mm, fill ...
// misfit); with a core to rate, the core as
// CORE names it, the stack of its design and the largest power it carries (core, stack_mm,
// max_power).
std::string csv_header(const Grid& grid, const CalcControl& control = {});
std::string csv_row(const Point& point, const CalcControl& control = {});

// A point as JSON: its swept texts, its status (the outcome's word) and message (null for ok),
// then the keys of the calculation's own JSON object. A refused point has the same keys as one
// calculated under the same control, the version filled and every other value null.
nlohmann::ordered_json point_json(const Grid& grid, const Point& point,
                                  const CalcControl& control = {});

}  // namespace trafo::sweep
