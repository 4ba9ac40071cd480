// What a sweep's plot is made of: each point's swept value, its allowed temperature rise and its
// results, taken from real calculations, and the curves they are sorted into.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "run/defaults.h"
#include "run/texts.h"
#include "tools/sweep.h"
#include "tools/sweep_plot.h"

namespace {

namespace sw = trafo::sweep;
namespace pictures = trafo::pictures;

sw::Grid grid_of(const std::vector<const char*>& definitions) {
    std::vector<sw::Axis> axes;
    for (const char* d : definitions) {
        sw::Axis a;
        EXPECT_TRUE(sw::parse_axis(d, a).ok()) << d;
        axes.push_back(a);
    }
    sw::Grid grid;
    EXPECT_TRUE(sw::Grid::Make(axes, grid).ok());
    return grid;
}

sw::Base defaults() {
    sw::Base base;
    trafo::fill_default_params(base.par);
    trafo::fill_default_bounds(base.bound);
    return base;
}

// A result of the calculation by its key (as the CSV heads it), not by its place.
double result(const sw::Point& p, std::string_view key) {
    for (std::size_t k = 0; k < trafo::kResults.size(); ++k)
        if (trafo::kResults[k].key == key) return p.report.results[k].value;
    ADD_FAILURE() << "no result " << key;
    return 0;
}

// The plot of the grid positions [first, first + count) (a shard, or the whole grid), and the
// points it was made of.
struct Plotted {
    std::vector<sw::Point> points;
    pictures::SweepPlot plot;
};

Plotted plot_of(const sw::Grid& grid, const sw::Base& base, std::size_t first = 0,
                std::size_t count = 0) {
    if (count == 0) count = grid.size() - first;
    Plotted out;
    std::vector<pictures::SweepPoint> plotted;
    for (std::size_t i = first; i < first + count; ++i) {
        out.points.push_back(sw::compute_point(grid, base, i, {}));
        plotted.push_back(sw::plot_point(grid, base, out.points.back()));
    }
    out.plot = sw::make_plot(grid, base, first, plotted);
    return out;
}

TEST(SweepPlotData, EveryPointCarriesItsOwnResultsAndAllowedRise) {
    const sw::Base base = defaults();
    struct {
        std::vector<const char*> axes;
        std::size_t first, count;  // of the grid's positions (a shard); count 0: to the end
    } const cases[] = {
        // The allowed rise swept across, then as the second parameter (one curve for each
        // value), of the whole grid and of a shard that starts on the second curve.
        {{"t=40:70:4"}, 0, 0},
        {{"F=5000,20000", "t=45,60"}, 0, 0},
        {{"F=5000,20000", "t=45,60"}, 1, 3},
    };
    for (const auto& test : cases) {
        const std::vector<const char*>& axes = test.axes;
        SCOPED_TRACE(std::string(axes.back()) + " from " + std::to_string(test.first));
        const sw::Grid grid = grid_of(axes);
        const Plotted p = plot_of(grid, base, test.first, test.count);
        const std::size_t curves = axes.size() > 1 ? 2 : 1;
        ASSERT_EQ(p.plot.curves.size(), curves);
        for (std::size_t c = 0; c < curves; ++c) {
            const pictures::SweepCurve& curve = p.plot.curves[c];
            // The shard's points of this curve, in grid order (the second axis runs fastest).
            std::vector<const sw::Point*> sources;
            for (std::size_t i = 0; i < p.points.size(); ++i)
                if ((test.first + i) % curves == c) sources.push_back(&p.points[i]);
            ASSERT_EQ(curve.points.size(), sources.size());
            for (std::size_t i = 0; i < curve.points.size(); ++i) {
                const sw::Point& source = *sources[i];
                const std::string at =
                    source.texts.front() + (curves > 1 ? " " + source.texts[1] : "");
                ASSERT_TRUE(source.status.ok()) << at << ": " << source.status.message();
                const pictures::SweepPoint& q = curve.points[i];
                EXPECT_EQ(q.value, std::stod(source.texts.front())) << at;
                EXPECT_EQ(q.allowed_t, std::stod(source.texts.back())) << at;
                ASSERT_TRUE(q.result.has_value()) << at;
                const pictures::SweepResult& r = *q.result;
                EXPECT_EQ(r.pc, result(source, "Pc")) << at << ": core losses";
                EXPECT_EQ(r.pk, result(source, "Pk")) << at << ": winding losses";
                EXPECT_EQ(r.gk, result(source, "Gk")) << at;
                EXPECT_EQ(r.gc, result(source, "Gc")) << at;
                EXPECT_EQ(r.vf, result(source, "V")) << at;
                EXPECT_EQ(r.t, result(source, "t")) << at;
                EXPECT_EQ(r.kpd, result(source, "kpd")) << at;
            }
        }
    }
}

// Without a swept allowed rise every point has the one of the texts the sweep starts from.
TEST(SweepPlotData, AnUnsweptAllowedRiseIsTheBaseOne) {
    sw::Base base = defaults();
    base.par[17] = "61.5";
    const Plotted p = plot_of(grid_of({"F=5000,20000"}), base);
    ASSERT_EQ(p.plot.curves.size(), 1u);
    for (const pictures::SweepPoint& q : p.plot.curves[0].points) EXPECT_EQ(q.allowed_t, 61.5);
}

}  // namespace

namespace {

// The plot of a grid whose points were not calculated: what it says of the axes, the curves and
// the conditions does not depend on the results.
pictures::SweepPlot plot_without_results(const sw::Grid& grid, const sw::Base& base,
                                         trafo::Search search = trafo::Search::exact) {
    return sw::make_plot(grid, base, 0, std::vector<pictures::SweepPoint>(grid.size()), search);
}

std::vector<std::string> names_of(const pictures::SweepPlot& plot) {
    std::vector<std::string> out;
    for (const pictures::SweepCurve& c : plot.curves) out.push_back(c.name);
    return out;
}

// The horizontal axis names an input with its symbol and a bound by its variable; the legend
// gives the second axis's values rounded from their fields' texts, no two alike.
TEST(SweepPlotData, TheAxisAndTheLegendSayWhatWasSwept) {
    struct Case {
        std::vector<const char*> axes;
        std::string label, unit;
        std::vector<std::string> names;  // of the curves; empty: every one but its values
    } cases[] = {
        {{"X.hi=2:8:3"}, "Upper bound of X", "", {""}},
        {{"B.lo=0.1,0.2", "material=ferrite,steel"},
         "Lower bound of B",
         "T",
         {"ferrite", "electrical steel"}},
        {{"F=1000,2000", "Pg=1000:5000:4"},
         "Working frequency F",
         "Hz",
         {"Pg = 1000", "Pg = 2333", "Pg = 3667", "Pg = 5000"}},
        {{"F=1000,2000", "t=10:100:15"},
         "Working frequency F",
         "Hz",
         {"t = 10", "t = 16.4", "t = 22.9", "t = 29.3", "t = 35.7", "t = 42.1", "t = 48.6",
          "t = 55", "t = 61.4", "t = 67.9", "t = 74.3", "t = 80.7", "t = 87.1", "t = 93.6",
          "t = 100"}},
        // Values that one decimal would not keep apart.
        {{"F=1000,2000", "B.hi=0.3,0.31,0.32"},
         "Working frequency F",
         "Hz",
         {"upper bound of B = 0.3", "upper bound of B = 0.31", "upper bound of B = 0.32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axes.front());
        const pictures::SweepPlot plot = plot_without_results(grid_of(c.axes), defaults());
        EXPECT_EQ(plot.axis.label, c.label);
        EXPECT_EQ(plot.axis.unit, c.unit);
        EXPECT_EQ(names_of(plot), c.names);
    }
}

// The subtitle gives what every curve shares: the options and the search, and the inputs and
// bounds that differ from their defaults, but nothing that is swept.
TEST(SweepPlotData, TheSubtitleGivesTheConditionsTheCurvesShare) {
    sw::Base base = defaults();
    base.par[5] = "2000";
    base.bound[4] = "5";       // j.hi
    base.par[18] = "12000.0";  // the default, written otherwise
    EXPECT_EQ(plot_without_results(grid_of({"F=1000,2000"}), base).subtitle,
              "core: shell-type, criterion: minimum mass, material: ferrite, search: exact; Pg = "
              "2000 V*A, upper bound of j = 5 A/mm^2");
    EXPECT_EQ(plot_without_results(grid_of({"Pg=1000,2000", "core=shell,toroidal"}), base).subtitle,
              "criterion: minimum mass, material: ferrite, search: exact; upper bound of j = 5 "
              "A/mm^2");

    // The thorough search says how far below the exact search's its criterion came.
    const sw::Grid grid = grid_of({"F=1000,2000,4000"});
    std::vector<pictures::SweepPoint> points(3);
    points[0].result = points[1].result = pictures::SweepResult{};
    points[0].result->gain_percent = 1.7e-10;  // a gain of nothing is 0, not in powers of ten
    points[1].result->gain_percent = 13;
    EXPECT_NE(sw::make_plot(grid, defaults(), 0, points, trafo::Search::thorough)
                  .subtitle.find("search: thorough, criterion 0 to 13 % below the exact search's"),
              std::string::npos);

    // A sweep rated on one core is titled by it; the search plays no part in a rating.
    trafo::Core core;
    ASSERT_TRUE(trafo::parse_core_dimensions("a=40,cok=20,h=60", 0, core).ok());
    const pictures::SweepPlot rated =
        sw::make_plot(grid, defaults(), 0, points, trafo::Search::thorough, &core);
    EXPECT_TRUE(rated.rated);
    EXPECT_EQ(rated.title, "Shell-type transformer on core a=40,cok=20,h=60 mm");
    EXPECT_EQ(rated.subtitle.find("search"), std::string::npos) << rated.subtitle;
    EXPECT_FALSE(plot_without_results(grid, defaults()).rated);

    // A point of the thorough search carries its gain, one of the exact search none.
    trafo::CalcControl thorough;
    thorough.search = trafo::Search::thorough;
    const sw::Point p = sw::compute_point(grid, defaults(), 2, thorough);
    ASSERT_TRUE(p.status.ok()) << p.status.message();
    EXPECT_EQ(sw::plot_point(grid, defaults(), p).result->gain_percent,
              p.report.search.gain_percent);
    EXPECT_TRUE(
        std::isnan(sw::plot_point(grid, defaults(), sw::compute_point(grid, defaults(), 2, {}))
                       .result->gain_percent));
}

}  // namespace
