// The sweep plot: what each panel shows and how (its scale, its range, its marks), the legend,
// the curves told apart, thinning of long sweeps, text kept as text in an SVG and the title of a
// PDF; plots that cannot be drawn are refused before a file is made.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "base/i18n.h"
#include "picture_checks.h"
#include "text/utf8.h"
#include "tools/pictures/plot_texts.h"

namespace {

using namespace picture_checks;
using trafo::Status;
namespace pictures = trafo::pictures;
namespace texts = pictures::plot_texts;

constexpr int kPanels = 10;
enum PanelIndex { kCriterion, kRise, kEfficiency, kCoreLoss, kWindingLoss, kB, kJ, kX, kY, kZ };

pictures::PlotSummary draw(const pictures::SweepPlot& plot, const char* name = "p.svg") {
    ScratchFolder dir;
    pictures::PlotSummary summary;
    const Status st = pictures::write_sweep_plot(dir / name, plot, &summary);
    EXPECT_TRUE(st.ok()) << st.message();
    return summary;
}

TEST(SweepPlot, EveryCurveShownAndToldApartUpToALimit) {
    for (int curves : {1, 3, 10, 21, 30}) {
        SCOPED_TRACE(curves);
        const pictures::PlotSummary summary = draw(sample_plot(curves));
        EXPECT_EQ(summary.panels, kPanels);
        const std::size_t shown = std::min<std::size_t>(curves, pictures::kMaxCurves);
        EXPECT_EQ(summary.curves, static_cast<int>(shown));
        ASSERT_EQ(summary.colours.size(), shown);
        // The first ten differ in colour, in line style and in marker alike.
        const std::size_t first = std::min<std::size_t>(shown, 10);
        std::set<std::array<std::uint8_t, 3>> colours(summary.colours.begin(),
                                                      summary.colours.begin() + first);
        std::set<int> styles, markers;
        for (std::size_t i = 0; i < first; ++i) {
            styles.insert(summary.looks[i][0]);
            markers.insert(summary.looks[i][1]);
        }
        EXPECT_EQ(colours.size(), first);
        EXPECT_EQ(markers.size(), first);
        EXPECT_EQ(styles.size(), std::min<std::size_t>(first, 8));
        // The legend names the curves shown, the first and the last among them, and says when
        // not all are (of 21 a curve, of 30 curves).
        EXPECT_EQ(has(summary.legend, "R = 1"), curves > 1);
        EXPECT_EQ(has(summary.legend, "R = " + std::to_string(curves)), curves > 1);
        EXPECT_EQ(has(summary.legend, "показаны 12 из 21 кривой"), curves == 21);
        EXPECT_EQ(has(summary.legend, "показаны 12 из 30 кривых"), curves == 30);
    }
}

TEST(SweepPlot, RefusedRowsLeaveGapsAndMarksOnTheAxis) {
    struct Case {
        const char* name;
        const char* rows;  // '.' a result, 'x' refused
        int segments, marks;
    } cases[] = {{"all_computed", "......", 1, 0},
                 {"gap_in_the_middle", "..xx..", 2, 2},
                 {"refused_ends", "x....x", 1, 2},
                 {"two_gaps", "..x..x..", 3, 2},
                 {"all_refused", "xxxx", 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> refused;
        for (const char* r = c.rows; *r; ++r) refused.push_back(*r == 'x');
        const pictures::PlotSummary summary = draw(sample_plot(1, refused));
        EXPECT_EQ(summary.segments, c.segments);
        EXPECT_EQ(summary.curves, c.segments > 0 ? 1 : 0);
        for (const auto& p : summary.panel) EXPECT_EQ(p.refused, c.marks) << p.heading;
        EXPECT_EQ(has(summary.legend, base::tr(texts::kRefused)), c.marks > 0);
        // A series without a computed point stays out of the legend.
        EXPECT_EQ(has(summary.legend, base::tr(texts::kOptimum)), c.segments > 0);
    }
}

TEST(SweepPlot, ASeriesWithoutAComputedPointIsNotInTheLegend) {
    pictures::SweepPlot plot = sample_plot(3);
    for (auto& p : plot.curves[1].points) p.result.reset();
    const pictures::PlotSummary summary = draw(plot);
    EXPECT_TRUE(has(summary.legend, "R = 1"));
    EXPECT_FALSE(has(summary.legend, "R = 2"));
    EXPECT_TRUE(has(summary.legend, "R = 3"));
}

// Logarithmic where a positive series spans more than two decades, linear otherwise; the axis
// says which.
TEST(SweepPlot, LogarithmicWhereAPositiveSeriesSpansMoreThanTwoDecades) {
    struct Case {
        const char* name;
        double low, high;  // of the core losses along the sweep
        bool log;
    } cases[] = {{"three_decades", 0.01, 10, true},
                 {"just_over_two", 1, 101, true},
                 {"two_decades", 1, 100, false},
                 {"one_decade", 1, 10, false},
                 {"through_zero", -1, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures::SweepPlot plot = sample_plot(1);
        auto& points = plot.curves[0].points;
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i].result->pc =
                c.low + (c.high - c.low) * static_cast<double>(i) / (points.size() - 1);
        ScratchFolder dir;
        pictures::PlotSummary summary;
        ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot, &summary).ok());
        EXPECT_EQ(summary.panel[kCoreLoss].log, c.log);
        EXPECT_LE(summary.panel[kCoreLoss].lo, c.low);
        EXPECT_GE(summary.panel[kCoreLoss].hi, c.high);
        const std::vector<std::string> words = svg_texts(dir / "p.svg");
        const bool said = std::any_of(words.begin(), words.end(), [](const std::string& w) {
            return w.rfind("Pc [Вт]", 0) == 0 &&
                   w.find(base::tr(texts::kLogScale)) != std::string::npos;
        });
        EXPECT_EQ(said, c.log);
    }
}

TEST(SweepPlot, TheTemperaturePanelKeepsASensibleSpan) {
    pictures::SweepPlot plot = sample_plot(1);
    for (auto& p : plot.curves[0].points) p.result->t = 54.39986;  // every point on the limit
    const pictures::PlotSummary summary = draw(plot);
    const auto& t = summary.panel[kRise];
    EXPECT_FALSE(t.log);
    EXPECT_GE(t.hi - t.lo, 5.4);
    EXPECT_LT(t.lo, 54.39986);
    EXPECT_GT(t.hi, 54.4);
    // A constant of any other panel gets a span too.
    for (auto& p : plot.curves[0].points) p.result->kpd = 99.3;
    const auto kpd = draw(plot).panel[kEfficiency];
    EXPECT_GT(kpd.hi - kpd.lo, 0.05);
    EXPECT_LT(kpd.hi - kpd.lo, 1);
}

TEST(SweepPlot, MarksPointsOnABoundAndAboveTheAllowedRise) {
    pictures::SweepPlot plot = sample_plot(2);
    plot.curves[0].points[1].result->on_bound[0] = true;  // B
    plot.curves[0].points[2].result->on_bound[0] = true;
    plot.curves[1].points[4].result->on_bound[4] = true;  // Z
    plot.curves[1].points[5].result->rise_exceeded = true;
    const pictures::PlotSummary summary = draw(plot);
    EXPECT_EQ(summary.panel[kB].on_bound, 2);
    EXPECT_EQ(summary.panel[kZ].on_bound, 1);
    EXPECT_EQ(summary.panel[kJ].on_bound, 0);
    EXPECT_EQ(summary.panel[kRise].exceeded, 1);
    EXPECT_EQ(summary.panel[kCriterion].exceeded, 0);
    EXPECT_TRUE(has(summary.legend, base::tr(texts::kOnBound)));
    EXPECT_TRUE(has(summary.legend, base::tr(texts::kRiseExceeded)));
    EXPECT_FALSE(has(draw(sample_plot(2)).legend, base::tr(texts::kOnBound)));
}

TEST(SweepPlot, VolumeInLitresOrCubicCentimetres) {
    pictures::SweepPlot plot = sample_plot(1);
    plot.criterion = 1;
    for (double m3 : {2e-3, 2e-5}) {
        SCOPED_TRACE(m3);
        for (auto& p : plot.curves[0].points) p.result->vf = m3;
        const auto v = draw(plot).panel[kCriterion];
        EXPECT_EQ(v.unit, m3 >= 1e-3 ? "дм³" : "см³");
        EXPECT_LT(v.lo, 20);  // 2 dm³ or 20 cm³
        EXPECT_GT(v.hi, 2);
    }
}

// A sweep of 200 000 rows is drawn with what the page can show, its extremes kept.
TEST(SweepPlot, LongSweepsAreThinnedKeepingTheirExtremes) {
    pictures::SweepPlot plot = sample_plot(1);
    plot.axis.log = false;
    auto& points = plot.curves[0].points;
    const pictures::SweepPoint model = points[0];
    points.assign(200000, model);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].value = static_cast<double>(i);
        points[i].result->pc = 1 + static_cast<double>(i % 7);
    }
    points[123457].result->pc = 50;  // one spike
    ScratchFolder dir;
    pictures::PlotSummary summary;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot, &summary).ok());
    EXPECT_LE(summary.panel[kCoreLoss].drawn, pictures::kMaxPointsPerCurve);
    EXPECT_GT(summary.panel[kCoreLoss].drawn, pictures::kMaxPointsPerCurve / 2);
    EXPECT_GE(summary.panel[kCoreLoss].hi, 50);
    EXPECT_LE(summary.panel[kCoreLoss].lo, 1);
    EXPECT_LT(fs::file_size(dir / "p.svg"), 2'000'000u);
}

// The SVG keeps its texts as text, readable as they are; the PDF has the heading as its title.
TEST(SweepPlot, TextsAreTextAndTheDocumentHasATitle) {
    const pictures::SweepPlot plot = sample_plot(2);
    ScratchFolder dir;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot).ok());
    std::string title;
    const std::vector<std::string> words = svg_texts(dir / "p.svg", &title);
    EXPECT_TRUE(has(words, plot.title));
    EXPECT_TRUE(has(words, base::tr(texts::kMass.heading)));
    EXPECT_TRUE(has(words, "R = 2"));
    EXPECT_EQ(title, plot.title);
    EXPECT_NE(bytes(dir / "p.svg").find(base::tr(texts::kInduction.heading)), std::string::npos);

    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.pdf", plot).ok());
    // The title as PDF writes a text of any script: UTF-16 in hexadecimal, after a byte-order
    // mark.
    std::string hex = "FEFF";
    for (char32_t c : text::DecodeUtf8(plot.title)) {
        char four[5];
        std::snprintf(four, sizeof four, "%04X", static_cast<unsigned>(c));
        hex += four;
    }
    EXPECT_NE(bytes(dir / "p.pdf").find("/Title <" + hex + ">"), std::string::npos);
}

// The longest texts a plot has, an input's whole label on a logarithmic axis under the rightmost
// panels, stay on the page: no ink in the few pixels along its edges.
TEST(SweepPlot, NothingReachesThePageEdge) {
    pictures::SweepPlot plot = sample_plot(3);
    plot.axis = {"Габаритная мощность на фазу Pг", "В*А", true};
    ScratchFolder dir;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.png", plot).ok());
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "p.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(png);
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    constexpr int kEdge = 4;
    int inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x >= kEdge && x < w - kEdge && y >= kEdge && y < h - kEdge) continue;
            std::uint32_t px;
            std::memcpy(&px, data + y * stride + 4 * x, 4);
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            if (r + g + b < 3 * 200) ++inked;
        }
    cairo_surface_destroy(png);
    EXPECT_EQ(inked, 0);
}

TEST(SweepPlot, APlotThatCannotBeDrawnIsRefusedWithoutAFile) {
    struct Case {
        const char* name;
        std::function<void(pictures::SweepPlot&)> spoil;
        const char* message;
    } cases[] = {
        {"no_rows", [](pictures::SweepPlot& p) { p.curves.clear(); }, texts::kNoRows},
        {"zero_on_a_log_axis", [](pictures::SweepPlot& p) { p.curves[1].points[2].value = 0; },
         texts::kNotPositiveOnLog},
        {"value_not_a_number", [](pictures::SweepPlot& p) { p.curves[0].points[0].value = NAN; },
         texts::kValueNotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pictures::SweepPlot plot = sample_plot(2);
        c.spoil(plot);
        ScratchFolder dir;
        const Status st = pictures::write_sweep_plot(dir / "p.png", plot);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.message(), base::tr(c.message));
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
