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

// The plot of a whole grid, and the points it was made of.
struct Plotted {
    std::vector<sw::Point> points;
    pictures::SweepPlot plot;
};

Plotted plot_of(const sw::Grid& grid, const sw::Base& base) {
    Plotted out;
    std::vector<pictures::SweepPoint> plotted;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        out.points.push_back(sw::compute_point(grid, base, i, {}));
        plotted.push_back(sw::plot_point(grid, base, out.points.back()));
    }
    out.plot = sw::make_plot(grid, base, 0, plotted);
    return out;
}

TEST(SweepPlotData, EveryPointCarriesItsOwnResultsAndAllowedRise) {
    const sw::Base base = defaults();
    // The allowed rise swept across, then as the second parameter (one curve for each value).
    for (const std::vector<const char*>& axes :
         {std::vector<const char*>{"t=40:70:4"},
          std::vector<const char*>{"F=5000,20000", "t=45,60"}}) {
        SCOPED_TRACE(axes.front());
        const sw::Grid grid = grid_of(axes);
        const Plotted p = plot_of(grid, base);
        const std::size_t curves = axes.size() > 1 ? 2 : 1;
        ASSERT_EQ(p.plot.curves.size(), curves);
        for (std::size_t c = 0; c < curves; ++c) {
            const pictures::SweepCurve& curve = p.plot.curves[c];
            ASSERT_EQ(curve.points.size(), grid.size() / curves);
            for (std::size_t i = 0; i < curve.points.size(); ++i) {
                const sw::Point& source = p.points[i * curves + c];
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
