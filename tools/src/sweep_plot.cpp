// Turning a sweep's points into the curves of its plot.
#include "tools/sweep_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "base/i18n.h"
#include "run/defaults.h"
#include "run/texts.h"
#include "tools/pictures/plot_texts.h"
#include "tools/report.h"

namespace trafo::sweep {

namespace {

// The number a point's text stands for (its texts are plain decimals or exponent forms).
double number_of(const std::string& text) {
    // from_chars leaves v untouched when it fails, so a text that does not begin with a number
    // gives 0. Characters after a leading number are ignored, unlike in value_of, which demands
    // that the whole text is the number.
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

using pictures::plot_texts::said;

// Finds the entry by exact name. Null means that the axis has no entry, and both callers then fall
// back to the axis's own name.
const pictures::plot_texts::ParameterText* text_of(const Axis& a) {
    for (const auto& t : pictures::plot_texts::kParameters)
        if (a.name == t.name) return &t;
    return nullptr;
}

// The description and unit of an axis, by its name: an input's description with its symbol
// ("Working frequency F"); a bound's description names its variable itself ("Upper bound of X").
pictures::SweepAxis axis_of(const Axis& a) {
    pictures::SweepAxis s;
    if (const auto* t = text_of(a)) {
        s.label = said(t->description);
        if (a.target == Target::par) s.label += ' ' + said(t->symbol);
        s.unit = said(t->unit);
    } else {
        // The unit stays empty here, and make_plot then leaves the brackets out of the legend
        // title.
        s.label = a.name;
    }
    s.log = a.log;
    return s;
}

// The numbers of an axis's texts as the legend shows them: with the fewest decimals (the same for
// all) that keep them apart and each within 0.5 % of its field's text, trailing zeros dropped
// ("16.4" for the field's 16.42857, "2848" for 2848.036); a text that reads as no number stays.
std::vector<std::string> rounded_texts(const std::vector<std::string>& texts) {
    std::vector<double> values;
    for (const std::string& t : texts) {
        double v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // One text that is no finite number sends the whole list back unchanged, not just that
        // text. The pointer test rejects trailing characters, and isfinite rejects "inf" and
        // "nan", which from_chars accepts.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return texts;
        values.push_back(v);
    }
    // For 16.42857, no decimals gives "16", off by 0.43 where 0.082 is allowed; one decimal gives
    // "16.4", off by 0.029, which passes. An empty list returns empty on the first pass.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        std::vector<std::string> out;
        bool close = true;
        for (double v : values) {
            char buf[64];
            const auto r =
                std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
            std::string t(buf, r.ptr);
            // Only texts with a point are trimmed, so "100" keeps its zeros; the point itself
            // stops the loop.
            if (t.find('.') != std::string::npos) {
                while (t.back() == '0') t.pop_back();
                if (t.back() == '.') t.pop_back();
            }
            if (t == "-0") t = "0";
            // The tolerance is relative, so a small value cannot collapse to "0": 0.001 fails
            // until three decimals. An exact 0 passes, since its error is 0 too.
            close &= std::abs(std::stod(t) - v) <= 0.005 * std::abs(v);
            out.push_back(t);
        }
        // The set drops duplicates, so equal sizes mean that all texts differ: 10.01 and 10.02
        // both read "10" until two decimals.
        if (close && std::set<std::string>(out.begin(), out.end()).size() == out.size()) return out;
    }
    // Reached when six decimals do not suffice, as for 1e-7, or when two values are equal and can
    // never be told apart.
    return texts;
}

// A value of the second axis as the legend shows it: "Pg = 2848" for a number (rounded_texts);
// the option's word for an option ("toroidal").
std::string value_text(const Axis& a, const std::vector<std::string>& numbers, std::size_t i) {
    const std::string text = a.text(i);
    // Finds the option's position in its list of names and turns that index into the displayed
    // word; a text matching no name is returned as it is.
    const auto word = [&](const auto& names, const auto& word_of) -> std::string {
        for (std::size_t k = 0; k < names.size(); ++k)
            if (text == names[k]) return word_of(static_cast<int>(k));
        return text;
    };
    switch (a.target) {
        case Target::core:
            return word(kCoreNames, core_type_text);
        case Target::criterion:
            return word(kCriterionNames, criterion_text);
        case Target::material:
            return word(kMaterialNames,
                        [](int k) { return said(pictures::plot_texts::kMaterialWords.at(k)); });
        default:
            break;
    }
    const auto* t = text_of(a);
    // numbers must come from this same axis, since i indexes both. Option axes have returned
    // before this point and never read it.
    return (t ? said(t->symbol) : a.name) + " = " + numbers[i];
}

// The number a field's text stands for, or NaN.
double value_of(const std::string& text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? v : NAN;
}

// The conditions every curve shares: the options not swept, the search, and each input or bound
// that is not swept and differs from its default ("Pg = 2000 V*A").
std::string conditions(const Grid& grid, const Base& base, Search search, bool rated,
                       const std::vector<pictures::SweepPoint>& points) {
    namespace texts = pictures::plot_texts;
    // Index 0 matches any axis of the target, which suits the options; inputs and bounds are asked
    // for by their own index, counted from 1.
    const auto swept = [&](Target target, int index) {
        for (const Axis& a : grid.axes())
            if (a.target == target && (index == 0 || a.index == index)) return true;
        return false;
    };
    std::string out;
    const auto add = [&](const char* pattern, const std::string& value) {
        out += (out.empty() ? "" : ", ") + base::format(said(pattern), {value});
    };
    if (!swept(Target::core, 0)) add(texts::kConditionCore, core_type_text(base.options.F1));
    if (!swept(Target::criterion, 0))
        add(texts::kConditionCriterion, criterion_text(base.options.F2));
    if (!swept(Target::material, 0))
        add(texts::kConditionMaterial, said(texts::kMaterialWords.at(base.options.F3 % 3)));
    std::string how =
        said(search == Search::thorough ? texts::kThoroughSearch : texts::kExactSearch);
    if (search == Search::thorough) {
        // The limits start reversed, so lo <= hi holds only once some point has given a finite
        // gain; otherwise the plain search wording stays.
        double lo = INFINITY, hi = -INFINITY;
        for (const pictures::SweepPoint& p : points)
            if (p.result && std::isfinite(p.result->gain_percent)) {
                lo = std::min(lo, p.result->gain_percent);
                hi = std::max(hi, p.result->gain_percent);
            }
        if (lo <= hi) {
            // Two significant digits at most, in plain decimals ("0.19", "2.5", "13", "0").
            const auto percent = [](double v) {
                // The number of decimals is chosen before rounding: 9.96 prints as "10.0" and is
                // trimmed to "10", while -0.004 prints as "-0.00" and ends as "0".
                char buf[32];
                std::snprintf(buf, sizeof buf,
                              std::abs(v) >= 10  ? "%.0f"
                              : std::abs(v) >= 1 ? "%.1f"
                                                 : "%.2f",
                              v);
                std::string t = buf;
                if (t.find('.') != std::string::npos) {
                    while (t.back() == '0') t.pop_back();
                    if (t.back() == '.') t.pop_back();
                }
                return t == "-0" ? std::string("0") : t;
            };
            // Comparing the rounded texts rather than the numbers avoids a range with equal ends:
            // 0.191 and 0.193 give the single "0.19".
            const std::string range =
                percent(lo) == percent(hi)
                    ? percent(lo)
                    : base::format(said(texts::kGainRange), {percent(lo), percent(hi)});
            how = base::format(said(texts::kThoroughGain), {range});
        }
    }
    if (!rated) add(texts::kConditionSearch, how);
    TPar par;
    TMyBound bound;
    fill_default_params(par);
    fill_default_bounds(bound);
    const auto differing = [&](const std::string& text, const std::string& standard,
                               const texts::ParameterText& t) {
        // Different spellings of one number, such as "2000" and "2e3", do not count as a
        // difference. Texts that are not numbers are compared only as texts.
        const double v = value_of(text), d = value_of(standard);
        if (text == standard || (std::isfinite(v) && v == d)) return;
        // The first differing value follows a semicolon, which sets it apart from the options and
        // the search; later ones find that semicolon and use commas.
        out += (out.find(';') == std::string::npos ? "; " : ", ") + said(t.symbol) + " = " + text;
        if (*t.unit) out += ' ' + said(t.unit);
    };
    for (int i = 1; i <= 18; ++i)
        if (!swept(Target::par, i))
            differing(base.par[i].str(), par[i].str(), texts::kParameters[i - 1]);
    // kParameters holds the 18 inputs at 0 to 17 and the bounds after them, so bound 1 is entry 18
    // and bound 10 is entry 27.
    for (int k = 1; k <= 10; ++k)
        if (!swept(Target::bound, k))
            differing(base.bound[k].str(), bound[k].str(), texts::kParameters[17 + k]);
    return out;
}

}  // namespace

// plot_point and make_plot take the front axis without a test and tell curves apart by the second
// axis alone, so this check must pass before either is used.
Status check_plottable(const Grid& grid) {
    if (grid.axes().empty() || grid.axes().size() > 2)
        return Status::Error(base::tr("--plot needs a sweep of one or two parameters"));
    if (!grid.axes().front().numeric())
        return Status::Error(base::format(
            base::tr("--plot: the first --sweep ({1}) is the horizontal axis and must be an input "
                     "or a bound"),
            {grid.axes().front().name}));
    return Status::Ok();
}

pictures::SweepPoint plot_point(const Grid& grid, const Base& base, const Point& point) {
    pictures::SweepPoint p;
    p.value = number_of(point.texts.front());
    // The allowed rise as the point's texts give it, so that a refused point has it too.
    std::string allowed = base.par[17].str();
    for (std::size_t a = 0; a < grid.axes().size(); ++a)
        if (grid.axes()[a].target == Target::par && grid.axes()[a].index == 17)
            allowed = point.texts[a];
    p.allowed_t = number_of(allowed);
    // A refused point keeps its axis value and allowed rise but has no result; conditions skips
    // such points when it gathers the gains.
    if (!point.status.ok()) return p;
    const CalcReport& r = point.report;
    // Takes result numbers counted from 1, while the results array starts at 0.
    const auto v = [&](int k) { return r.results[k - 1].value; };
    // These values are matched by position, so their order must follow that of SweepResult's
    // members.
    pictures::SweepResult res{v(17), v(18), v(8), v(6), v(12), v(14), v(15)};
    // Results 1 to 5 are the variables, in the same order as the report's bounds and at_bound
    // entries.
    for (int k = 0; k < 5; ++k) {
        res.variables[k] = v(k + 1);
        res.lower[k] = r.bounds[k].lower.value;
        res.upper[k] = r.bounds[k].upper.value;
        res.on_bound[k] = r.at_bound[k] != CalcReport::Position::inside;
    }
    res.rise_exceeded = r.temperature.exceeded;
    if (r.search.method == Search::thorough && r.search.exact_found)
        res.gain_percent = r.search.gain_percent;
    p.result = res;
    return p;
}

// points[i] must belong to grid index first + i; run_sweep passes the start of its shard as first.
pictures::SweepPlot make_plot(const Grid& grid, const Base& base, std::size_t first,
                              std::vector<pictures::SweepPoint> points, Search search,
                              const Core* rated) {
    pictures::SweepPlot plot;
    bool core_swept = false, criterion_swept = false;
    for (const Axis& a : grid.axes()) {
        core_swept = core_swept || a.target == Target::core;
        criterion_swept = criterion_swept || a.target == Target::criterion;
    }
    plot.title = rated        ? rated_title(rated->type, rated->name, rated->label())
                 : core_swept ? said(pictures::plot_texts::kTitleAnyCore)
                              : said(pictures::plot_texts::kTitle[base.options.F1 % 2]);
    plot.criterion = criterion_swept ? 0 : base.options.F2;
    plot.rated = rated != nullptr;
    // This reads the points' gains, so it must come before the loop below moves the points into
    // the curves.
    plot.subtitle = conditions(grid, base, search, rated != nullptr, points);
    plot.axis = axis_of(grid.axes().front());
    const std::size_t curves = grid.axes().size() > 1 ? grid.axes()[1].size() : 1;
    if (grid.axes().size() > 1) {
        const pictures::SweepAxis second = axis_of(grid.axes()[1]);
        plot.legend_title = second.label + (second.unit.empty() ? "" : " [" + second.unit + "]");
    }
    // There is one curve for every value of the second axis, so a shard that covers only part of
    // the grid can leave some curves without points.
    plot.curves.resize(curves);
    std::vector<std::string> second_texts;
    for (std::size_t c = 0; grid.axes().size() > 1 && c < curves; ++c)
        second_texts.push_back(grid.axes()[1].text(c));
    // All the values are rounded together so that their legend texts stay distinct; with one axis
    // the list is empty and is not read.
    const std::vector<std::string> numbers = rounded_texts(second_texts);
    for (std::size_t c = 0; c < curves; ++c) {
        if (grid.axes().size() > 1) plot.curves[c].name = value_text(grid.axes()[1], numbers, c);
        // An even share plus one for the remainder, such as 4 for 10 points on 3 curves. It only
        // saves reallocations.
        plot.curves[c].points.reserve(points.size() / curves + 1);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::vector<std::size_t> at = grid.coordinates(first + i);
        // The second coordinate selects the curve, and with one axis everything goes to curve 0.
        // Points keep their grid order within a curve.
        plot.curves[at.size() > 1 ? at[1] : 0].points.push_back(std::move(points[i]));
    }
    return plot;
}

}  // namespace trafo::sweep
