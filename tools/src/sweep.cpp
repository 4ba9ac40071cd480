// Sweep axes, grid order, shards and CSV fields.
#include "tools/sweep.h"

#include <locale.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "run/MyProc2.h"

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
    std::array<const char*, 3> words;  // nullptr after the last
};
constexpr std::array<OptionAxis, 3> kOptions = {{
    {"core", Target::core, {"shell", "toroidal", nullptr}},
    {"criterion", Target::criterion, {"mass", "volume", nullptr}},
    {"material", Target::material, {"ferrite", "permalloy", "steel"}},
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

Status fault(std::string_view spec, const std::string& what) {
    return Status::Error("--sweep " + std::string(spec) + ": " + what);
}

std::string printf_text(const char* format, int digits, long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, digits, v);
    return buf;
}

// "1.2500e-07" -> "1.25e-7": the same number in fewer characters.
std::string compact_exponent(std::string t) {
    const std::size_t e = t.find('e');
    std::string mantissa = t.substr(0, e), exponent = t.substr(e + 1);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    const bool negative = exponent.front() == '-';
    exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.erase(0, 1);
    return mantissa + "e" + (negative ? "-" : "") + exponent;
}

std::string compact_fixed(std::string t) {
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    if (t == "-0") t = "0";
    return t;
}

}  // namespace

std::string field_text(long double v) {
    constexpr std::size_t kWidth = 8;
    std::string best;
    long double best_error = 0;
    bool best_fixed = false;
    // Nearest first; of equally near texts a plain decimal before an exponent form (1000, not
    // 1e3), then the shortest.
    auto consider = [&](const std::string& t, bool fixed) {
        if (t.size() > kWidth) return;
        const long double error = std::fabs(c_strtold(t) - v);
        if (best.empty() || error < best_error ||
            (error == best_error &&
             (fixed > best_fixed || (fixed == best_fixed && t.size() < best.size())))) {
            best = t;
            best_error = error;
            best_fixed = fixed;
        }
    };
    for (int decimals = 0; decimals < static_cast<int>(kWidth); ++decimals)
        consider(compact_fixed(printf_text("%.*Lf", decimals, v)), true);
    for (int digits = 0; digits < static_cast<int>(kWidth); ++digits)
        consider(compact_exponent(printf_text("%.*Le", digits, v)), false);
    return best;
}

Status parse_axis(std::string_view spec, Axis& out) {
    const std::size_t eq = spec.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return fault(spec, "expected NAME=FROM:TO:COUNT[:log] or NAME=V1,V2,...");
    Axis axis;
    axis.name = std::string(spec.substr(0, eq));
    const std::string_view values = spec.substr(eq + 1);

    const OptionAxis* option = nullptr;
    for (const OptionAxis& o : kOptions)
        if (axis.name == o.name) option = &o;
    if (option) {
        axis.target = option->target;
        if (values.find(':') != std::string_view::npos)
            return fault(spec, "an option takes a list of words, not a range");
        for (std::string_view word : split(values, ',')) {
            int found = -1;
            for (int i = 0; i < 3; ++i)
                if (option->words[i] && word == option->words[i]) found = i;
            if (found < 0) {
                std::string allowed;
                for (const char* w : option->words)
                    if (w) allowed += (allowed.empty() ? "" : ", ") + std::string(w);
                return fault(spec, "unknown " + axis.name + " \"" + std::string(word) +
                                       "\" (one of " + allowed + ")");
            }
            axis.index = found;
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
        return fault(spec, "unknown NAME \"" + axis.name + "\" (one of " + names +
                               "core criterion material)");
    }

    if (values.find(':') == std::string_view::npos) {
        for (std::string_view item : split(values, ',')) {
            long double v;
            if (!read_value(item, v))
                return fault(spec, "\"" + std::string(item) + "\" is not a number");
            axis.texts.push_back(field_text(v));
        }
        out = std::move(axis);
        return Status::Ok();
    }

    const std::vector<std::string_view> parts = split(values, ':');
    if (parts.size() < 3 || parts.size() > 4)
        return fault(spec, "expected FROM:TO:COUNT or FROM:TO:COUNT:log");
    long double from, to;
    if (!read_value(parts[0], from))
        return fault(spec, "FROM \"" + std::string(parts[0]) + "\" is not a number");
    if (!read_value(parts[1], to))
        return fault(spec, "TO \"" + std::string(parts[1]) + "\" is not a number");
    const std::string count_text(parts[2]);
    char* end = nullptr;
    const long long count =
        count_text.empty() || count_text.front() == '-' || count_text.front() == '+'
            ? -1
            : std::strtoll(count_text.c_str(), &end, 10);
    if (count < 0 || !end || *end != '\0')
        return fault(spec, "COUNT \"" + count_text + "\" is not a whole number");
    if (count < 1) return fault(spec, "COUNT must be at least 1");
    if (count > static_cast<long long>(Grid::kMaxPoints))
        return fault(spec, "more than " + std::to_string(Grid::kMaxPoints) + " points");
    if (parts.size() == 4) {
        if (parts[3] != "log")
            return fault(spec,
                         "\"" + std::string(parts[3]) + "\" after COUNT: only \"log\" is known");
        if (!(from > 0) || !(to > 0))
            return fault(spec, "a logarithmic sweep needs FROM and TO above zero");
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

}  // namespace trafo::sweep
