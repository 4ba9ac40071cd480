// Sweep axes, grid order, shards and CSV fields.
#include "tools/sweep.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "run/MyProc2.h"
#include "run/texts.h"
#include "tools/calc_texts.h"
#include "tools/report.h"

namespace trafo::sweep {

namespace {

// Reads with a decimal point whatever locale the process has set. The locale object is made once,
// on first use, and kept. No end pointer is asked for, because read_value has already checked the
// whole text against the grammar.
long double c_strtold(const std::string& s) {
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtold_l(s.c_str(), nullptr, c_locale);
}

// Why a text was or was not taken, kept apart so that number_fault can choose the message.
enum class Read { ok, not_a_number, too_large, too_small };

// A number in the grammar of the fields (so that what a sweep accepts a dialog would too), and
// one that the fields' reals can hold.
Read read_value(std::string_view text, long double& v) {
    // An empty text or one with a leading space is refused before read_number sees it. v is
    // written only once the grammar and the range have been accepted.
    if (text.empty() || text.front() == ' ') return Read::not_a_number;
    const MyProc2::NumberRead r = MyProc2::read_number(text);
    if (r.outcome == MyProc2::NumberRead::Outcome::too_large) return Read::too_large;
    if (r.outcome == MyProc2::NumberRead::Outcome::too_small) return Read::too_small;
    if (!r.ok()) return Read::not_a_number;
    v = c_strtold(std::string(text));
    // strtold answers an overflow with infinity, which is reported as too large.
    return std::isfinite(v) ? Read::ok : Read::too_large;
}

// What is wrong with the number `text` read as `what` ("FROM", "TO" or empty for an item of a
// list), or "" when it is one.
std::string number_fault(std::string_view what, std::string_view text, long double& v) {
    switch (read_value(text, v)) {
        case Read::ok:
            return "";
        case Read::too_large:
            return what.empty() ? calc_text::say(calc_text::kTooLarge, {text})
                                : calc_text::say(calc_text::kEndTooLarge, {what, text});
        case Read::too_small:
            return what.empty() ? calc_text::say(calc_text::kTooSmall, {text})
                                : calc_text::say(calc_text::kEndTooSmall, {what, text});
        case Read::not_a_number:
            break;
    }
    return what.empty() ? calc_text::say(calc_text::kNotANumber, {text})
                        : calc_text::say(calc_text::kEndNotANumber, {what, text});
}

// Empty parts are kept, so "1,,2" gives three parts with an empty one in the middle, and an empty
// text gives one empty part. The parts are views into s, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t p = s.find(sep);
        parts.push_back(s.substr(0, p));
        if (p == std::string_view::npos) return parts;
        s.remove_prefix(p + 1);
    }
}

// Puts the whole definition in front of what is wrong with it, so that the user can tell which of
// several axes is meant.
Status fault(std::string_view definition, const std::string& what) {
    return Status::Error(calc_text::say(calc_text::kSweepFault, {definition, what}));
}

// Takes three forms: NAME=word,word for an option, NAME=1,2,5 for a list of numbers and
// NAME=FROM:TO:COUNT with an optional :log for a range. The axis is built in a local and moved to
// out at the end, so an error leaves out as it was.
Status read_definition(std::string_view definition, Axis& out) {
    const std::size_t eq = definition.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return fault(definition, calc_text::say(calc_text::kExpectedAxis));
    Axis axis;
    if (Status st = find_field(definition.substr(0, eq), axis); !st)
        return fault(definition, st.message());
    const std::string_view values = definition.substr(eq + 1);

    // Options have no order to step through, so they take only a list. The colon is looked for
    // before the words are checked; otherwise a range would be reported as an unknown word.
    if (!axis.numeric()) {
        if (values.find(':') != std::string_view::npos)
            return fault(definition, calc_text::say(calc_text::kOptionRange));
        for (std::string_view word : split(values, ',')) {
            if (Status st = check_option_word(axis, word); !st)
                return fault(definition, st.message());
            axis.texts.emplace_back(word);
        }
        out = std::move(axis);
        return Status::Ok();
    }

    // No colon means a list, and a single number is a list of one. number_text rewrites each item
    // as the field's text. A value given twice is kept twice and makes two points.
    if (values.find(':') == std::string_view::npos) {
        for (std::string_view item : split(values, ',')) {
            std::string text;
            if (Status st = number_text(item, text); !st) return fault(definition, st.message());
            axis.texts.push_back(std::move(text));
        }
        out = std::move(axis);
        return Status::Ok();
    }

    // "1:10:4" gives three parts and "1:10:4:log" four; "1:10" has no count and is refused.
    const std::vector<std::string_view> parts = split(values, ':');
    if (parts.size() < 3 || parts.size() > 4)
        return fault(definition, calc_text::say(calc_text::kExpectedRange));
    if (std::string f = number_fault("FROM", parts[0], axis.from); !f.empty())
        return fault(definition, f);
    if (std::string f = number_fault("TO", parts[1], axis.to); !f.empty())
        return fault(definition, f);
    // strtoll needs a terminated string, which a part of the definition is not, hence the copy. It
    // sets errno only on failure, so errno is cleared first.
    const std::string count_text(parts[2]);
    char* end = nullptr;
    errno = 0;
    // strtoll would accept a sign, so an empty text or one starting with a sign is turned into -1
    // here and end stays null.
    const long long count =
        count_text.empty() || count_text.front() == '-' || count_text.front() == '+'
            ? -1
            : std::strtoll(count_text.c_str(), &end, 10);
    // Text left over after the digits, as in "5x", is refused as no whole number. A zero count has
    // its own message. A count too long for long long comes back as the largest value with ERANGE,
    // passes these two tests and is refused below as too many points.
    if (count < 0 || !end || *end != '\0')
        return fault(definition, calc_text::say(calc_text::kCountNotWhole, {count_text}));
    if (count < 1) return fault(definition, calc_text::say(calc_text::kCountZero));
    if (errno == ERANGE || count > static_cast<long long>(Grid::kMaxPoints))
        return fault(definition,
                     calc_text::say(calc_text::kTooManyPoints, {std::to_string(Grid::kMaxPoints)}));
    if (parts.size() == 4) {
        if (parts[3] != "log")
            return fault(definition, calc_text::say(calc_text::kUnknownSuffix, {parts[3]}));
        // Axis::text divides by from and raises to / from to fractional powers, so both ends must
        // be above zero. A falling range such as 10 to 1 is allowed.
        if (!(axis.from > 0) || !(axis.to > 0))
            return fault(definition, calc_text::say(calc_text::kLogNeedsPositive));
        axis.log = true;
    }
    // From here on the values are worked out from the ends and the count, and the list of texts
    // stays empty.
    axis.range = true;
    axis.count = static_cast<std::size_t>(count);
    out = std::move(axis);
    return Status::Ok();
}

// Refuses a field or option swept twice and a grid of more than kMaxPoints points, given the
// axes and their numbers of points; the grid's size otherwise.
Status check_grid(const std::vector<const Field*>& fields, const std::vector<std::size_t>& counts,
                  std::size_t& size) {
    for (std::size_t a = 0; a < fields.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (fields[b]->same_as(*fields[a]))
                return Status::Error(calc_text::say(calc_text::kSweptTwice, {fields[a]->name}));
    // Starting from 1 makes a grid without axes a single point, the design as it stands.
    size = 1;
    for (std::size_t a = 0; a < fields.size(); ++a) {
        const std::size_t n = counts[a];
        // Dividing the limit instead of multiplying the sizes keeps the product from overflowing.
        // With a limit of 100, a size of 30 and an axis of 4 points, 100 / 4 is 25 and 30 is above
        // it, so the grid of 120 is refused. The test for zero comes first to guard the division.
        if (n == 0 || size > Grid::kMaxPoints / n)
            return Status::Error(
                calc_text::say(calc_text::kGridTooLarge, {std::to_string(Grid::kMaxPoints)}));
        size *= n;
    }
    return Status::Ok();
}

}  // namespace

// The text of the axis's i-th value, with i counted from 0 and below the axis's size. From 1 to 10
// in 4 points the values are 1, 4, 7 and 10; from 1 to 1000 in 4 points with log they are 1, 10,
// 100 and 1000.
std::string Axis::text(std::size_t i) const {
    if (!range) return texts[i];
    long double v;
    // The ends are given as they were read, free of the rounding of the formulas. Testing for the
    // first point before the last also lets a range of one point give FROM and never reach the
    // division by count - 1.
    if (i == 0)
        v = from;
    else if (i == count - 1)
        v = to;
    else if (log)
        v = from * std::pow(to / from, static_cast<long double>(i) / (count - 1));
    else
        v = from + (to - from) * static_cast<long double>(i) / (count - 1);
    return field_text(v);
}

Status parse_axis(std::string_view definition, Axis& out) {
    Axis axis;
    if (Status st = read_definition(definition, axis); !st) return st;
    out = std::move(axis);
    return Status::Ok();
}

// Grids are made only through this check. The pointers collected here go into axes, so the axes
// are moved into the grid after check_grid is done with them. On an error out keeps its old axes
// and size.
Status Grid::Make(std::vector<Axis> axes, Grid& out) {
    std::vector<const Field*> fields;
    std::vector<std::size_t> counts;
    for (const Axis& a : axes) {
        fields.push_back(&a);
        counts.push_back(a.size());
    }
    std::size_t size = 0;
    if (Status st = check_grid(fields, counts, size); !st) return st;
    out.axes_ = std::move(axes);
    out.size_ = size;
    return Status::Ok();
}

// Reads every definition before the axes are compared with each other, and stops at the first
// faulty one.
Status Grid::Parse(const std::vector<std::string>& definitions, Grid& out) {
    std::vector<Axis> axes(definitions.size());
    for (std::size_t a = 0; a < definitions.size(); ++a)
        if (Status st = read_definition(definitions[a], axes[a]); !st) return st;
    return Make(std::move(axes), out);
}

// Takes i apart like a number whose digits have the axes' sizes as bases, the last axis changing
// fastest. With axes of 2 and 3 points, i = 4 gives 4 % 3 = 1 for the last axis, leaves 4 / 3 = 1,
// and so gives 1 for the first. i must be below the grid's size, since a larger one wraps round to
// an earlier point.
std::vector<std::size_t> Grid::coordinates(std::size_t i) const {
    std::vector<std::size_t> c(axes_.size());
    for (std::size_t a = axes_.size(); a-- > 0;) {
        const std::size_t n = axes_[a].size();
        c[a] = i % n;
        i /= n;
    }
    return c;
}

// The points of shard k of n, as first and one past the last. Each shard ends where the next
// begins, so the shards cover the grid without gap or overlap: 10 points in 3 shards are cut at 0,
// 3, 6 and 10. With more shards than points some ranges are empty.
std::pair<std::size_t, std::size_t> Shard::range(std::size_t total) const {
    // Computed in wide integers: total * k stays exact for any grid of at most a million points.
    const auto at = [&](std::size_t j) {
        return static_cast<std::size_t>(static_cast<unsigned long long>(total) * j / n);
    };
    return {at(k - 1), at(k)};
}

// Reads K/N with 1 <= K <= N, which Shard::range relies on for its division and for k - 1. Only
// digits are taken on either side, so a sign, a space or a second slash is refused.
Status parse_shard(std::string_view text, Shard& out) {
    const std::size_t slash = text.find('/');
    const auto number = [](std::string_view s, std::size_t& v) {
        // Nine digits at most keep the value below 10^9, so the sum cannot overflow.
        if (s.empty() || s.size() > 9) return false;
        v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + static_cast<std::size_t>(c - '0');
        }
        return true;
    };
    Shard s;
    if (slash == std::string_view::npos || !number(text.substr(0, slash), s.k) ||
        !number(text.substr(slash + 1), s.n) || s.n == 0 || s.k == 0 || s.k > s.n)
        return Status::Error(calc_text::say(calc_text::kBadShard, {text}));
    out = s;
    return Status::Ok();
}

namespace {

// Appends text to a row as a CSV field (csv_field).
void append_field(std::string& row, std::string_view text) {
    // Only a comma, a quote or a line break makes quoting necessary. A quote inside the field is
    // then doubled, so 5" core is written as "5"" core".
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        row += text;
        return;
    }
    row += '"';
    for (char c : text) {
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

}  // namespace

std::string csv_field(std::string_view text) {
    std::string field;
    append_field(field, text);
    return field;
}

// The option F3 picks both the limit and the material's name, so the two tables must be in the
// same order. The induction is shown as the text of the field, and the limit with one decimal.
std::string induction_message(const TMyBound& bound, const CalcOptions& options) {
    char limit[16];
    std::snprintf(limit, sizeof limit, "%.1Lf", kInductionLimit[options.F3]);
    return calc_text::say(calc_text::kInductionAboveLimit,
                          {bound.Boundr(1).str(), kMaterialNames[options.F3], limit});
}

// Reads a number and writes it back as the field would show it, so that listed and computed values
// have the same form. out is set only on success.
Status number_text(std::string_view shown, std::string& out) {
    long double v = 0;
    if (std::string f = number_fault("", shown, v); !f.empty()) return Status::Error(f);
    out = field_text(v);
    return Status::Ok();
}

namespace {

// to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale. It writes no terminator, so the string is cut at the returned pointer.
std::string full_precision(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

using ordered_json = nlohmann::ordered_json;

// The windings' columns: every field of the JSON object "windings" under its path there
// (first.turns, fill), as the swept fields are swept.NAME; the options, which the command line
// gives every point alike, are not repeated.
template <class F>
void for_windings_cells(const ordered_json& windings, F&& cell) {
    // The header walks default windings and the rows walk real ones, so windings_json must give
    // the same keys in the same order for both, or the cells slip out of their columns. Objects
    // other than first and second are passed over.
    for (const auto& [key, value] : windings.items()) {
        if (key == "first" || key == "second")
            for (const auto& [name, v] : value.items()) cell(key + "." + name, v);
        else if (!value.is_object())
            cell(key, value);
    }
}

// Strings are taken out by value because dump() would put JSON quotes round them. Null becomes an
// empty cell, and whole numbers go through dump().
std::string cell_text(const ordered_json& v) {
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_float()) return full_precision(v.get<double>());
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

}  // namespace

// Works on its own copy of the base design, so points computed at the same time do not share one.
// The swept texts are typed over that copy, then the options are set, the induction is tested and
// the calculation run.
Point compute_point(const Grid& grid, const Base& base, std::size_t i, const CalcControl& control) {
    Point point;
    Base design = base;
    const std::vector<std::size_t> at = grid.coordinates(i);
    for (std::size_t a = 0; a < at.size(); ++a) {
        const Axis& axis = grid.axes()[a];
        // The same text is kept for the output and typed into the design, so a row shows exactly
        // what was calculated.
        point.texts.push_back(axis.text(at[a]));
        type_over(axis, point.texts.back(), design);
    }
    set_options(design.options);
    // Test and Calculate are not handed the options, so they are set before either is called. When
    // Test objects, nothing is calculated and the report stays empty.
    if (Test(design.bound)) {
        point.status = Status::Error(induction_message(design.bound, design.options));
        point.outcome = Outcome::induction;
        return point;
    }
    TRes res;
    point.status = Calculate(design.par, design.bound, res, &point.report, control);
    // The outcome is set only on failure. The writers below look at the status first and take a
    // good one as ok.
    if (!point.status) point.outcome = point.report.stopped ? Outcome::stopped : Outcome::refused;
    return point;
}

// The columns must come in the order, and under the same conditions on control, in which csv_row
// writes its cells; a column added to one must be added to the other.
std::string csv_header(const Grid& grid, const CalcControl& control) {
    std::string h;
    auto add = [&](const std::string& f) { h += (h.empty() ? "" : ",") + csv_field(f); };
    for (const Axis& a : grid.axes()) add("swept." + a.name);
    for (const ResultText& r : kResults) add(r.key);
    for (const ResultText& r : kResults) add(std::string(r.key) + "_value");
    for (const BoundText& b : kBounds) add(std::string(b.symbol) + "_at_bound");
    add("t_limit_active");
    add("t_exceeded");
    if (control.search == Search::thorough)
        for (const char* c : {"search", "exact_criterion", "gain_percent"}) add(c);
    // Default windings serve only for their names here, and their values are ignored.
    if (control.voltages)
        for_windings_cells(windings_json(Windings{}),
                           [&](const std::string& name, const ordered_json&) { add(name); });
    if (control.core)
        for (const char* c : {"core", "stack_mm", "max_power"}) add(c);
    add("status");
    add("message");
    return h + "\n";
}

std::string csv_row(const Point& point, const CalcControl& control) {
    // Each field goes straight onto the row, the numbers from a buffer of their own. Numbers and
    // the fixed words hold no comma, quote or line break and go on as they are; the texts from
    // elsewhere (the swept ones, the windings' cells, the core's label, the message) are quoted
    // where they need it.
    std::string row;
    row.reserve(1024);
    bool first = true;
    // A flag rather than a test for an empty row, since the first field may itself be empty and
    // still needs a comma after it.
    auto next = [&] {
        if (!first) row += ',';
        first = false;
    };
    auto put = [&](std::string_view f) {
        next();
        row += f;
    };
    auto add = [&](std::string_view f) {
        next();
        append_field(row, f);
    };
    // An unknown value still writes its empty cell, which keeps the later cells under their
    // headings.
    auto put_value = [&](bool known, double v) {
        if (!known) return put("");
        char buf[32];
        const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        put(std::string_view(buf, static_cast<std::size_t>(end - buf)));
    };
    for (const std::string& t : point.texts) add(t);
    const CalcReport& r = point.report;
    const bool ok = point.status.ok();
    // The results are walked for a refused point too, writing empty cells, so an untouched report
    // must hold as many entries as a calculated one.
    for (const CalcReport::Number& n : r.results) put(ok ? std::string_view(n.text) : "");
    for (const CalcReport::Number& n : r.results) put_value(ok, n.value);
    // position_name may give a null pointer, which must not become a string_view, so it is tested
    // first.
    for (CalcReport::Position p : r.at_bound) put(ok && position_name(p) ? position_name(p) : "");
    put(ok ? (r.temperature.limit_active ? "true" : "false") : "");
    put(ok ? (r.temperature.exceeded ? "true" : "false") : "");
    if (control.search == Search::thorough) {
        const bool exact = ok && r.search.exact_found;
        put(search_name(control.search));
        put_value(exact, r.search.exact_criterion);
        put_value(exact, r.search.gain_percent);
    }
    if (control.voltages) {
        const bool known = ok && r.windings;
        for_windings_cells(
            windings_json(known ? *r.windings : Windings{}),
            [&](const std::string&, const ordered_json& v) { add(known ? cell_text(v) : ""); });
    }
    if (control.core) {
        // The label comes from control and not from the report, so a refused point shows it too.
        add(control.core->label());
        const bool rated = ok && r.core;
        // Arguments are evaluated before put_value looks at its flag, so the core must not be read
        // when the report has none.
        put_value(rated, rated ? r.core->stack_mm : 0);
        put_value(rated, rated ? r.core->max_power : 0);
    }
    put(outcome_name(ok ? Outcome::ok : point.outcome));
    add(ok ? "" : std::string_view(point.status.message()));
    row += '\n';
    return row;
}

// The texts are matched to the axes by position, so grid must be the one the point was computed
// on. The numbers keep the report's own JSON form.
nlohmann::ordered_json point_json(const Grid& grid, const Point& point,
                                  const CalcControl& control) {
    nlohmann::ordered_json j;
    nlohmann::ordered_json swept = nlohmann::ordered_json::object();
    for (std::size_t a = 0; a < point.texts.size(); ++a)
        swept[grid.axes()[a].name] = point.texts[a];
    j["swept"] = std::move(swept);
    const bool ok = point.status.ok();
    j["status"] = outcome_name(ok ? Outcome::ok : point.outcome);
    j["message"] =
        ok ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(point.status.message());
    // A refused point has the keys of an empty report calculated under the same control.
    CalcReport empty;
    if (!ok && control.voltages) empty.windings.emplace();
    if (!ok && control.core) empty.core = CalcReport::RatedCore{};
    nlohmann::ordered_json report = report_json(ok ? point.report : empty);
    // A refused point gets null for every key of the report but version, so a reader finds the
    // same keys for each point.
    for (auto& [key, value] : report.items())
        j[key] = ok || key == "version" ? std::move(value) : nlohmann::ordered_json(nullptr);
    return j;
}

// These words go into both the CSV and the JSON status. An Outcome added without a case of its own
// here would be written as "ok".
const char* outcome_name(Outcome outcome) {
    switch (outcome) {
        case Outcome::refused:
            return "refused";
        case Outcome::induction:
            return "induction";
        case Outcome::stopped:
            return "stopped";
        case Outcome::ok:
            break;
    }
    return "ok";
}

}  // namespace trafo::sweep
