// Turning a sweep's points into the curves of its plot.
#include "tools/sweep_plot.h"

#include <charconv>
#include <string>
#include <utility>

#include "base/i18n.h"
#include "run/texts.h"
#include "tools/pictures/plot_texts.h"
#include "tools/report.h"

namespace trafo::sweep {

namespace {

// The number a point's text stands for (its texts are plain decimals or exponent forms).
double number_of(const std::string& text) {
    // from_chars ignores the locale; a text it cannot read leaves v at 0.
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

using pictures::plot_texts::said;

// Returns a pointer into the table of texts, or null for a name without an entry, which callers
// must handle.
const pictures::plot_texts::ParameterText* text_of(const Axis& a) {
    for (const auto& t : pictures::plot_texts::kParameters)
        if (a.name == t.name) return &t;
    return nullptr;
}

// The description and unit of an axis, by its name.
pictures::SweepAxis axis_of(const Axis& a) {
    // A numeric axis gets its symbol after the description and an option only the description.
    // Without an entry the bare name is the label and the unit stays empty.
    pictures::SweepAxis s;
    if (const auto* t = text_of(a)) {
        s.label = said(t->description);
        if (a.numeric()) s.label += ' ' + said(t->symbol);
        s.unit = said(t->unit);
    } else {
        s.label = a.name;
    }
    s.log = a.log;
    return s;
}

// A value of the second axis as the legend shows it: "Pg = 2848.036" for a number, as its field
// holds it; the option's word for an option ("toroidal").
std::string value_text(const Axis& a, std::size_t i) {
    const std::string& text = a.texts[i];
    // The position in names is the option's flag, which word_of turns into the displayed word. A
    // text that matches no name is shown as it is.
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
    return (t ? said(t->symbol) : a.name) + " = " + text;
}

}  // namespace

// Run this before the two functions below: both take the front of the axes or texts without asking
// whether there is one. The first axis becomes the horizontal one and may not be an option; a
// second may be anything, as it only tells curves apart.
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
    // The first text belongs to the first axis, the horizontal one.
    p.value = number_of(point.texts.front());
    // The allowed rise as the point's texts give it, so that a refused point has it too.
    std::string allowed = base.par[17].str();
    // Index 17 is the input "t". If it is swept, the point's own text replaces the value from
    // base.
    for (std::size_t a = 0; a < grid.axes().size(); ++a)
        if (grid.axes()[a].target == Target::par && grid.axes()[a].index == 17)
            allowed = point.texts[a];
    p.allowed_t = number_of(allowed);
    // A refused point goes back with its position and allowed rise but with no result set.
    if (!point.status.ok()) return p;
    const CalcReport& r = point.report;
    // Takes result numbers counted from 1, while the array counts from 0: v(17) reads results[16].
    const auto v = [&](int k) { return r.results[k - 1].value; };
    pictures::SweepResult res{v(17), v(18), v(8), v(6), v(12), v(14), v(15)};
    // The five variables are the first five results, matched by position with their bounds.
    for (int k = 0; k < 5; ++k) {
        res.variables[k] = v(k + 1);
        res.lower[k] = r.bounds[k].lower.value;
        res.upper[k] = r.bounds[k].upper.value;
        res.on_bound[k] = r.at_bound[k] != CalcReport::Position::inside;
    }
    res.rise_exceeded = r.temperature.exceeded;
    p.result = res;
    return p;
}

// points may be one shard's part of the grid; first is the grid number of points[0].
pictures::SweepPlot make_plot(const Grid& grid, const Base& base, std::size_t first,
                              std::vector<pictures::SweepPoint> points) {
    pictures::SweepPlot plot;
    bool core_swept = false, criterion_swept = false;
    for (const Axis& a : grid.axes()) {
        core_swept = core_swept || a.target == Target::core;
        criterion_swept = criterion_swept || a.target == Target::criterion;
    }
    plot.title = said(core_swept ? pictures::plot_texts::kTitleAnyCore
                                 : pictures::plot_texts::kTitle[base.options.F1 % 2]);
    plot.criterion = criterion_swept ? 0 : base.options.F2;
    plot.axis = axis_of(grid.axes().front());
    // One curve per value of the second axis, or a single unnamed curve without one.
    const std::size_t curves = grid.axes().size() > 1 ? grid.axes()[1].texts.size() : 1;
    if (grid.axes().size() > 1) {
        const pictures::SweepAxis second = axis_of(grid.axes()[1]);
        plot.legend_title = second.label + (second.unit.empty() ? "" : " [" + second.unit + "]");
    }
    plot.curves.resize(curves);
    for (std::size_t c = 0; c < curves; ++c) {
        if (grid.axes().size() > 1) plot.curves[c].name = value_text(grid.axes()[1], c);
        // Rounded up, since a shard need not divide evenly: 10 points on 3 curves reserve 4 each.
        plot.curves[c].points.reserve(points.size() / curves + 1);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The shard's offset must be added or points would land on the wrong curve. As the second
        // axis runs fastest, neighbours go to different curves: with 3 values, grid points 0, 1, 2
        // go to curves 0, 1, 2, and point 3 returns to curve 0. Each curve still receives its
        // points in the order of the first axis.
        const std::vector<std::size_t> at = grid.coordinates(first + i);
        plot.curves[at.size() > 1 ? at[1] : 0].points.push_back(std::move(points[i]));
    }
    return plot;
}

}  // namespace trafo::sweep
