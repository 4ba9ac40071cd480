// Turning a sweep's points into the curves of its plot.
#include "tools/sweep_plot.h"

#include <charconv>
#include <string>

#include "run/texts.h"

namespace trafo::sweep {

namespace {

// The number a point's text stands for (its texts are plain decimals or exponent forms).
double number_of(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

bool numeric(const Axis& a) { return a.target == Target::par || a.target == Target::bound; }

// The label and unit of an axis as the dialogs show them.
pictures::SweepAxis axis_of(const Axis& a) {
    pictures::SweepAxis s;
    if (a.target == Target::par) {
        s.label = kParams[a.index - 1].label;
        s.unit = kParams[a.index - 1].unit;
    } else if (a.target == Target::bound) {
        const BoundText& b = kBounds[(a.index - 1) / 2];
        std::string heading = b.heading;
        if (!heading.empty() && heading.back() == ':') heading.pop_back();
        s.label = heading + (a.index % 2 ? ": от" : ": до");
        s.unit = b.unit;
    } else {
        s.label = a.name;
    }
    s.log = a.log;
    return s;
}

}  // namespace

Status check_plottable(const Grid& grid) {
    if (grid.axes().empty() || grid.axes().size() > 2)
        return Status::Error("--plot needs a sweep of one or two parameters");
    if (!numeric(grid.axes().front()))
        return Status::Error("--plot: the first --sweep (" + grid.axes().front().name +
                             ") is the horizontal axis and must be an input or a bound");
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
    if (!point.status.ok()) return p;
    const CalcReport& r = point.report;
    const auto v = [&](int k) { return r.results[k - 1].value; };
    p.result = pictures::SweepResult{v(17), v(18), v(8), v(6), v(12), v(14), v(15)};
    return p;
}

pictures::SweepPlot make_plot(const Grid& grid, const Base& base, std::size_t first,
                              const std::vector<pictures::SweepPoint>& points) {
    pictures::SweepPlot plot;
    bool core_swept = false, criterion_swept = false;
    for (const Axis& a : grid.axes()) {
        core_swept = core_swept || a.target == Target::core;
        criterion_swept = criterion_swept || a.target == Target::criterion;
    }
    plot.title =
        core_swept ? "Результаты оптимизации трансформатора" : kResultTitle[base.options.F1];
    plot.criterion = criterion_swept ? 0 : base.options.F2;
    plot.axis = axis_of(grid.axes().front());
    const std::size_t curves = grid.axes().size() > 1 ? grid.axes()[1].texts.size() : 1;
    if (grid.axes().size() > 1) {
        const pictures::SweepAxis second = axis_of(grid.axes()[1]);
        plot.legend_title = second.label + (second.unit.empty() ? "" : " " + second.unit);
    }
    plot.curves.resize(curves);
    for (std::size_t c = 0; c < curves; ++c)
        if (grid.axes().size() > 1)
            plot.curves[c].name = grid.axes()[1].name + " = " + grid.axes()[1].texts[c];
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::vector<std::size_t> at = grid.coordinates(first + i);
        plot.curves[at.size() > 1 ? at[1] : 0].points.push_back(points[i]);
    }
    return plot;
}

}  // namespace trafo::sweep
