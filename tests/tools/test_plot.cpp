// The sweep plot: one curve per value of the second parameter, counted in the SVG itself; refused
// rows break the curves; plots that cannot be drawn are refused before a file is made.
#include <map>
#include <regex>

#include "picture_checks.h"

namespace {

using namespace picture_checks;
using trafo::Status;
namespace pictures = trafo::pictures;

constexpr int kPanels = 5;

// How many stroked paths of the SVG have each colour other than black, white and greys: the
// curves' lines (the markers are filled, the axes, grid and allowed line are not coloured).
std::map<std::array<int, 3>, int> coloured_strokes(const fs::path& svg) {
    const std::string text = bytes(svg);
    static const std::regex stroke(R"(stroke:rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))");
    std::map<std::array<int, 3>, int> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), stroke);
         it != std::sregex_iterator(); ++it) {
        std::array<int, 3> c;
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<int>(std::lround(std::stod((*it)[i + 1].str()) * 2.55));
        if (c[0] != c[1] || c[1] != c[2]) ++out[c];
    }
    return out;
}

std::array<int, 3> rgb(const std::array<std::uint8_t, 3>& c) { return {c[0], c[1], c[2]}; }

TEST(SweepPlot, OneCurvePerValueOfTheSecondParameter) {
    for (int curves : {1, 3, 10}) {
        SCOPED_TRACE(curves);
        ScratchFolder dir;
        pictures::PlotSummary summary;
        const Status st = pictures::write_sweep_plot(dir / "p.svg", sample_plot(curves), &summary);
        ASSERT_TRUE(st.ok()) << st.message();
        EXPECT_EQ(summary.panels, kPanels);
        EXPECT_EQ(summary.curves, curves);
        ASSERT_EQ(summary.colours.size(), static_cast<std::size_t>(curves));

        // Each curve in a colour of its own, one line in each panel and one in the legend.
        const auto strokes = coloured_strokes(dir / "p.svg");
        EXPECT_EQ(strokes.size(), static_cast<std::size_t>(curves));
        for (const auto& c : summary.colours)
            EXPECT_EQ(strokes.count(rgb(c)) ? strokes.at(rgb(c)) : 0, kPanels + 1);
    }
}

TEST(SweepPlot, RefusedRowsLeaveGapsInTheCurve) {
    struct Case {
        const char* name;
        const char* rows;  // '.' a result, 'x' refused
        int segments;
    } cases[] = {{"all_computed", "......", 1},
                 {"gap_in_the_middle", "..xx..", 2},
                 {"refused_ends", "x....x", 1},
                 {"two_gaps", "..x..x..", 3},
                 {"all_refused", "xxxx", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> refused;
        for (const char* r = c.rows; *r; ++r) refused.push_back(*r == 'x');
        ScratchFolder dir;
        pictures::PlotSummary summary;
        ASSERT_TRUE(
            pictures::write_sweep_plot(dir / "p.svg", sample_plot(1, refused), &summary).ok());
        EXPECT_EQ(summary.segments, c.segments);
        EXPECT_EQ(summary.curves, c.segments > 0 ? 1 : 0);
        // Every piece is a line of its own in each panel; the legend keeps its one line.
        const auto strokes = coloured_strokes(dir / "p.svg");
        EXPECT_EQ(strokes.count(rgb(summary.colours[0])) ? strokes.at(rgb(summary.colours[0])) : 0,
                  kPanels * c.segments + 1);
    }
}

TEST(SweepPlot, APlotThatCannotBeDrawnIsRefusedWithoutAFile) {
    struct Case {
        const char* name;
        std::function<void(pictures::SweepPlot&)> spoil;
        const char* message_part;
    } cases[] = {
        {"no_rows", [](pictures::SweepPlot& p) { p.curves.clear(); }, "нет ни одной строки"},
        {"zero_on_a_log_axis", [](pictures::SweepPlot& p) { p.curves[1].points[2].value = 0; },
         "больше нуля"},
        {"value_not_a_number", [](pictures::SweepPlot& p) { p.curves[0].points[0].value = NAN; },
         "не является числом"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures::SweepPlot plot = sample_plot(2);
        c.spoil(plot);
        ScratchFolder dir;
        const Status st = pictures::write_sweep_plot(dir / "p.png", plot);
        ASSERT_FALSE(st.ok());
        EXPECT_NE(st.message().find(c.message_part), std::string::npos) << st.message();
        EXPECT_TRUE(dir.names().empty());
    }
    // Zero is a fine value on a linear axis.
    pictures::SweepPlot linear = sample_plot(2);
    linear.axis.log = false;
    linear.curves[0].points[0].value = 0;
    ScratchFolder dir;
    EXPECT_TRUE(pictures::write_sweep_plot(dir / "p.svg", linear).ok());
}

}  // namespace
