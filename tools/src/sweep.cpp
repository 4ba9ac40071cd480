// Sweep axes, grid order, shards and CSV fields.
#include "tools/sweep.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "run/MyProc2.h"
#include "run/texts.h"
#include "tools/report.h"

namespace trafo::sweep {

namespace {

// The inputs by their symbols in the dialog, Latin letters, in the order of Par1 .. Par18.
constexpr std::array<const char*, 18> kParNames = {"Ko", "Kc", "Kf", "R",   "Pg",  "B1",
                                                   "AF", "Fn", "Fk", "GMH", "GMK", "gc",
                                                   "F1", "P1", "am", "gk",  "t",   "F"};
// The bounds in MyBound order: Boundl1, Boundr1, ..., Boundl5, Boundr5.
constexpr std::array<const char*, 10> kBoundNames = {"B.lo", "B.hi", "j.lo", "j.hi", "X.lo",
                                                     "X.hi", "Y.lo", "Y.hi", "Z.lo", "Z.hi"};

struct OptionAxis {
    const char* name;
    Target target;
    std::vector<const char*> words;  // the flag is the word's index
};
const std::array<OptionAxis, 3> kOptions = {{
    {"core", Target::core, {kCoreNames.begin(), kCoreNames.end()}},
    {"criterion", Target::criterion, {kCriterionNames.begin(), kCriterionNames.end()}},
    {"material", Target::material, {kMaterialNames.begin(), kMaterialNames.end()}},
}};

long double c_strtold(const std::string& s) {
    static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtold_l(s.c_str(), nullptr, c_locale);
}

// A number in the grammar of the fields (so that what a sweep accepts a dialog would too).
bool read_value(std::string_view text, long double& v) {
    if (text.empty() || text.front() == ' ' || !MyProc2::read_number(text).ok()) return false;
    v = c_strtold(std::string(text));
    return std::isfinite(v);
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t p = s.find(sep);
        parts.push_back(s.substr(0, p));
        if (p == std::string_view::npos) return parts;
        s.remove_prefix(p + 1);
    }
}

Status fault(std::string_view definition, const std::string& what) {
    return Status::Error("--sweep " + std::string(definition) + ": " + what);
}

}  // namespace

Status parse_axis(std::string_view definition, Axis& out) {
    const std::size_t eq = definition.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return fault(definition, "expected NAME=FROM:TO:COUNT[:log] or NAME=V1,V2,...");
    Axis axis;
    axis.name = std::string(definition.substr(0, eq));
    const std::string_view values = definition.substr(eq + 1);

    const OptionAxis* option = nullptr;
    for (const OptionAxis& o : kOptions)
        if (axis.name == o.name) option = &o;
    if (option) {
        axis.target = option->target;
        if (values.find(':') != std::string_view::npos)
            return fault(definition, "an option takes a list of words, not a range");
        for (std::string_view word : split(values, ',')) {
            int found = -1;
            for (std::size_t i = 0; i < option->words.size(); ++i)
                if (word == option->words[i]) found = static_cast<int>(i);
            if (found < 0) {
                std::string allowed;
                for (const char* w : option->words)
                    allowed += (allowed.empty() ? "" : ", ") + std::string(w);
                return fault(definition, "unknown " + axis.name + " \"" + std::string(word) +
                                             "\" (one of " + allowed + ")");
            }
            axis.texts.emplace_back(word);
        }
        out = std::move(axis);
        return Status::Ok();
    }

    bool known = false;
    for (int i = 0; i < 18; ++i)
        if (axis.name == kParNames[i]) axis.target = Target::par, axis.index = i + 1, known = true;
    for (int i = 0; i < 10; ++i)
        if (axis.name == kBoundNames[i])
            axis.target = Target::bound, axis.index = i + 1, known = true;
    if (!known) {
        std::string names;
        for (const char* n : kParNames) names += std::string(n) + " ";
        for (const char* n : kBoundNames) names += std::string(n) + " ";
        return fault(definition, "unknown NAME \"" + axis.name + "\" (one of " + names +
                                     "core criterion material)");
    }

    if (values.find(':') == std::string_view::npos) {
        for (std::string_view item : split(values, ',')) {
            long double v;
            if (!read_value(item, v))
                return fault(definition, "\"" + std::string(item) + "\" is not a number");
            axis.texts.push_back(field_text(v));
        }
        out = std::move(axis);
        return Status::Ok();
    }

    const std::vector<std::string_view> parts = split(values, ':');
    if (parts.size() < 3 || parts.size() > 4)
        return fault(definition, "expected FROM:TO:COUNT or FROM:TO:COUNT:log");
    long double from, to;
    if (!read_value(parts[0], from))
        return fault(definition, "FROM \"" + std::string(parts[0]) + "\" is not a number");
    if (!read_value(parts[1], to))
        return fault(definition, "TO \"" + std::string(parts[1]) + "\" is not a number");
    const std::string count_text(parts[2]);
    char* end = nullptr;
    const long long count =
        count_text.empty() || count_text.front() == '-' || count_text.front() == '+'
            ? -1
            : std::strtoll(count_text.c_str(), &end, 10);
    if (count < 0 || !end || *end != '\0')
        return fault(definition, "COUNT \"" + count_text + "\" is not a whole number");
    if (count < 1) return fault(definition, "COUNT must be at least 1");
    if (count > static_cast<long long>(Grid::kMaxPoints))
        return fault(definition, "more than " + std::to_string(Grid::kMaxPoints) + " points");
    if (parts.size() == 4) {
        if (parts[3] != "log")
            return fault(definition,
                         "\"" + std::string(parts[3]) + "\" after COUNT: only \"log\" is known");
        if (!(from > 0) || !(to > 0))
            return fault(definition, "a logarithmic sweep needs FROM and TO above zero");
        axis.log = true;
    }
    for (long long i = 0; i < count; ++i) {
        long double v;
        if (i == 0)
            v = from;
        else if (i == count - 1)
            v = to;
        else if (axis.log)
            v = from * std::pow(to / from, static_cast<long double>(i) / (count - 1));
        else
            v = from + (to - from) * static_cast<long double>(i) / (count - 1);
        axis.texts.push_back(field_text(v));
    }
    out = std::move(axis);
    return Status::Ok();
}

Status Grid::Make(std::vector<Axis> axes, Grid& out) {
    std::size_t size = 1;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        const bool is_field = axes[a].target == Target::par || axes[a].target == Target::bound;
        for (std::size_t b = 0; b < a; ++b)
            if (axes[b].target == axes[a].target && (!is_field || axes[b].index == axes[a].index))
                return Status::Error("--sweep " + axes[a].name + ": swept twice");
        const std::size_t n = axes[a].texts.size();
        if (n == 0 || size > kMaxPoints / n)
            return Status::Error("--sweep: more than " + std::to_string(kMaxPoints) +
                                 " points in the grid");
        size *= n;
    }
    out.axes_ = std::move(axes);
    out.size_ = size;
    return Status::Ok();
}

std::vector<std::size_t> Grid::coordinates(std::size_t i) const {
    std::vector<std::size_t> c(axes_.size());
    for (std::size_t a = axes_.size(); a-- > 0;) {
        const std::size_t n = axes_[a].texts.size();
        c[a] = i % n;
        i /= n;
    }
    return c;
}

std::pair<std::size_t, std::size_t> Shard::range(std::size_t total) const {
    // Computed in wide integers: total * k stays exact for any grid of at most a million points.
    const auto at = [&](std::size_t j) {
        return static_cast<std::size_t>(static_cast<unsigned long long>(total) * j / n);
    };
    return {at(k - 1), at(k)};
}

Status parse_shard(std::string_view text, Shard& out) {
    const std::size_t slash = text.find('/');
    const auto number = [](std::string_view s, std::size_t& v) {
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
        return Status::Error("--shard " + std::string(text) + ": expected K/N with 1 <= K <= N");
    out = s;
    return Status::Ok();
}

std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    q += '"';
    return q;
}

namespace {

template <class Names>
std::uint8_t flag_of(const Names& names, const std::string& word) {
    return static_cast<std::uint8_t>(std::find(names.begin(), names.end(), word) - names.begin());
}

std::string induction_refusal() {
    std::string m;
    for (const char* line : kInductionErrorLines) m += (m.empty() ? "" : " ") + std::string(line);
    while (!m.empty() && m.back() == ' ') m.pop_back();
    return m;
}

std::string full_precision(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

Point compute_point(const Grid& grid, const Base& base, std::size_t i, const CalcControl& control) {
    Point point;
    TPar par = base.par;
    TMyBound bound = base.bound;
    CalcOptions options = base.options;
    const std::vector<std::size_t> at = grid.coordinates(i);
    for (std::size_t a = 0; a < at.size(); ++a) {
        const Axis& axis = grid.axes()[a];
        const std::string& text = axis.texts[at[a]];
        point.texts.push_back(text);
        switch (axis.target) {
            case Target::par:
                par[axis.index] = text;
                break;
            case Target::bound:
                bound[axis.index] = text;
                break;
            case Target::core:
                options.F1 = flag_of(kCoreNames, text);
                break;
            case Target::criterion:
                options.F2 = flag_of(kCriterionNames, text);
                break;
            case Target::material:
                options.F3 = flag_of(kMaterialNames, text);
                break;
        }
    }
    set_options(options);
    if (Test(bound)) {
        point.status = Status::Error(induction_refusal());
        return point;
    }
    TRes res;
    point.status = Equals(par, bound, res, &point.report, control);
    return point;
}

std::string csv_header(const Grid& grid) {
    std::string h;
    auto add = [&](const std::string& f) { h += (h.empty() ? "" : ",") + csv_field(f); };
    for (const Axis& a : grid.axes()) add(a.name);
    for (const ResultText& r : kResults) add(r.key);
    for (const ResultText& r : kResults) add(std::string(r.key) + "_value");
    for (const BoundText& b : kBounds) add(std::string(b.symbol) + "_at_bound");
    add("t_limit_active");
    add("status");
    return h + "\n";
}

std::string csv_row(const Point& point) {
    std::string row;
    bool first = true;
    auto add = [&](const std::string& f) {
        if (!first) row += ',';
        first = false;
        row += csv_field(f);
    };
    for (const std::string& t : point.texts) add(t);
    const CalcReport& r = point.report;
    const bool ok = point.status.ok();
    for (const CalcReport::Number& n : r.results) add(ok ? n.text : "");
    for (const CalcReport::Number& n : r.results) add(ok ? full_precision(n.value) : "");
    for (CalcReport::Position p : r.at_bound) add(ok && position_name(p) ? position_name(p) : "");
    add(ok ? (r.temperature.limit_active ? "true" : "false") : "");
    add(ok ? "ok" : point.status.message());
    return row + "\n";
}

nlohmann::ordered_json point_json(const Grid& grid, const Point& point) {
    nlohmann::ordered_json j;
    nlohmann::ordered_json swept = nlohmann::ordered_json::object();
    for (std::size_t a = 0; a < point.texts.size(); ++a)
        swept[grid.axes()[a].name] = point.texts[a];
    j["swept"] = std::move(swept);
    j["status"] = point.status.ok() ? "ok" : point.status.message();
    if (point.status.ok()) {
        nlohmann::ordered_json report = report_json(point.report);
        for (auto& [key, value] : report.items()) j[key] = std::move(value);
    }
    return j;
}

}  // namespace trafo::sweep
