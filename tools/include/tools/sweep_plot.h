// A sweep as a plot: its first axis across, one curve for each point of its second axis.
#pragma once

#include <cstddef>
#include <vector>

#include "run/catalogue.h"
#include "run/status.h"
#include "tools/pictures/plot.h"
#include "tools/sweep.h"

namespace trafo::sweep {

// A plot needs one or two axes, the first of them an input or a bound (a number).
Status check_plottable(const Grid& grid);

// What the plot takes of one point: the value of the first axis, the allowed temperature rise,
// and the results unless the point was refused.
pictures::SweepPoint plot_point(const Grid& grid, const Base& base, const Point& point);

// The plot of the points of grid positions [first, first + points.size()), in grid order (the
// points are moved into it), calculated by `search`: its subtitle says what every curve shares
// (the options, the search and the inputs that differ from their defaults), its legend the
// second axis's values. With `rated`, every point rated on that core: the page is titled by it,
// and the search, which plays no part in a rating, is not said.
pictures::SweepPlot make_plot(const Grid& grid, const Base& base, std::size_t first,
                              std::vector<pictures::SweepPoint> points,
                              Search search = Search::exact, const Core* rated = nullptr);

}  // namespace trafo::sweep
