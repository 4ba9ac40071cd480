// The sweep plot: what each panel shows and how (its scale, its range, its marks), the legend,
// the curves told apart, thinning of long sweeps, text kept as text in an SVG and the title of a
// PDF; plots that cannot be drawn are refused before a file is made.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <regex>
#include <set>
#include <tuple>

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
        // No two shown alike in colour and marker, and no marker in the shape of a mark.
        std::set<std::pair<std::array<std::uint8_t, 3>, int>> looks;
        for (std::size_t i = 0; i < shown; ++i) {
            looks.insert({summary.colours[i], summary.looks[i][1]});
            EXPECT_FALSE(std::count(summary.mark_shapes.begin(), summary.mark_shapes.end(),
                                    summary.looks[i][1]))
                << "curve " << i;
        }
        EXPECT_EQ(looks.size(), shown);
        EXPECT_EQ(summary.mark_shapes.size(), 3u);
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
        // A series without a computed point says so in the legend, and has no allowed rise.
        EXPECT_EQ(has(summary.legend, base::tr(texts::kOptimum)), c.segments > 0);
        EXPECT_EQ(has(summary.legend, "оптимум: расчет отклонен во всех точках"), c.segments == 0);
        EXPECT_EQ(has(summary.legend, base::tr(texts::kAllowedRise)), c.segments > 0);
    }
}

// A sweep of one rated core shows the core's working B and j and its design, not an optimum.
TEST(SweepPlot, ARatedCoreShowsItsWorkingValues) {
    for (const bool rated : {false, true}) {
        pictures::SweepPlot plot = sample_plot(1);
        plot.rated = rated;
        const pictures::PlotSummary summary = draw(plot);
        ASSERT_EQ(summary.panel.size(), static_cast<std::size_t>(kPanels));
        EXPECT_EQ(summary.panel[kB].heading,
                  rated ? "Рабочая индукция" : "Оптимальная рабочая индукция");
        EXPECT_EQ(summary.panel[kJ].heading,
                  rated ? "Плотность тока" : "Оптимальная плотность тока");
        EXPECT_EQ(has(summary.legend, "расчет на сердечнике"), rated);
        EXPECT_EQ(has(summary.legend, "оптимум"), !rated);
    }
}

// The polylines of an SVG of the plot between two of its texts (a panel's heading and the next
// one's), in the order drawn: each one's stroke colour and number of points.
struct Stroke {
    std::string colour;
    int points;
    std::vector<double> x, y;  // of its points, in points of the page
};
std::vector<Stroke> strokes_between(const std::string& svg, const std::string& from,
                                    const std::string& to) {
    const std::size_t begin = svg.find(">" + from + "<"), end = svg.find(">" + to + "<", begin);
    EXPECT_NE(begin, std::string::npos) << from;
    EXPECT_NE(end, std::string::npos) << to;
    static const std::regex polyline(
        R"re(<polyline[^>]*stroke="(#[0-9A-F]{6})"[^>]*points="([^"]*)")re");
    std::vector<Stroke> out;
    const std::string part = svg.substr(begin, end - begin);
    for (auto it = std::sregex_iterator(part.begin(), part.end(), polyline);
         it != std::sregex_iterator(); ++it) {
        Stroke stroke{(*it)[1], 0, {}, {}};
        std::istringstream points((*it)[2]);
        double x, y;
        char comma;
        while (points >> x >> comma >> y) {
            stroke.x.push_back(x);
            stroke.y.push_back(y);
            ++stroke.points;
        }
        out.push_back(stroke);
    }
    return out;
}

constexpr const char* kInk = "#000000";
constexpr const char* kFirstColour = "#1F77B4";   // the first curve's
constexpr const char* kSecondColour = "#FF7F0E";  // the second's
constexpr const char* kThirdColour = "#2CA02C";   // the third's
constexpr const char* kMarkRed = "#C80000";

// A refused row is crossed on the axis at its x in its curve's colour; a series refused
// throughout says so in the legend and draws no allowed rise of its own.
TEST(SweepPlot, RefusedRowsAreCrossedInTheirCurvesColour) {
    pictures::SweepPlot plot = sample_plot(3);
    for (auto& p : plot.curves[1].points) p.result.reset();
    plot.curves[2].points[3].result.reset();
    for (std::size_t c = 0; c < 3; ++c)  // an allowed rise of each curve's own
        for (auto& p : plot.curves[c].points) p.allowed_t = 50.0 + static_cast<double>(c);
    ScratchFolder dir;
    pictures::PlotSummary summary;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot, &summary).ok());
    EXPECT_TRUE(has(summary.legend, "R = 1"));
    EXPECT_TRUE(has(summary.legend, "R = 2: расчет отклонен во всех точках"));
    EXPECT_TRUE(has(summary.legend, "R = 3"));
    for (const auto& p : summary.panel) EXPECT_EQ(p.refused, 7) << p.heading;
    // The second curve's colour is only in its crosses, two strokes each: six rows in ten panels
    // and one in the legend; nothing is in the marks' red.
    const std::string svg = bytes(dir / "p.svg");
    const std::vector<Stroke> all = strokes_between(svg, plot.title, "R = 3");
    const auto count = [&](const char* colour, int points) {
        return std::count_if(all.begin(), all.end(), [&](const Stroke& s) {
            return s.colour == colour && (points == 0 || s.points == points);
        });
    };
    EXPECT_EQ(count(kSecondColour, 0), 2 * (6 * kPanels + 1));
    EXPECT_EQ(count(kSecondColour, 2), 2 * (6 * kPanels + 1));
    EXPECT_EQ(count(kMarkRed, 0), 0);
    EXPECT_GT(count(kThirdColour, 0), count(kSecondColour, 0));
}

// The allowed rise is drawn over the curves, and the marks over them too: right after the last
// stroke of a curve in the panel come the first dash of the allowed rise (a short level stroke)
// or the bound's square (five corners), not the next curve or the next panel's frame.
TEST(SweepPlot, TheAllowedRiseAndTheMarksLieOverTheCurves) {
    pictures::SweepPlot plot = sample_plot(2);
    plot.curves[0].points[2].result->on_bound[0] = true;
    ScratchFolder dir;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot).ok());
    const std::string svg = bytes(dir / "p.svg");
    for (const auto& [from, to, corners] :
         {std::tuple{"Перегрев", "Коэффициент полезного действия", 2},
          std::tuple{"Оптимальная рабочая индукция", "Оптимальная плотность тока", 5}}) {
        SCOPED_TRACE(from);
        const std::vector<Stroke> panel = strokes_between(svg, from, to);
        const auto curve = std::find_if(panel.rbegin(), panel.rend(), [](const Stroke& s) {
            return s.colour == kFirstColour || s.colour == kSecondColour;
        });
        ASSERT_NE(curve, panel.rend());
        ASSERT_NE(curve, panel.rbegin());
        const Stroke& next = *std::prev(curve);
        EXPECT_EQ(next.colour, kInk);
        EXPECT_EQ(next.points, corners);
        if (corners == 2) {  // a dash, level and a few points long
            EXPECT_EQ(next.y[0], next.y[1]);
            EXPECT_LT(std::abs(next.x[1] - next.x[0]), 10);
        }
    }
}

// A variable on the upper bound of its range has as much room above it as one on the lower bound
// below, on a linear and on a logarithmic axis, at least half a mark and a little more.
TEST(SweepPlot, BoundsLeaveTheSameHeadroomAboveAsBelow) {
    pictures::SweepPlot plot = sample_plot(1);
    for (std::size_t i = 0; i < plot.curves[0].points.size(); ++i) {
        pictures::SweepResult& r = *plot.curves[0].points[i].result;
        r.lower[0] = 0.1, r.upper[0] = 0.5;
        r.variables[0] = i % 2 ? 0.5 : 0.1;
        r.lower[1] = 0.01, r.upper[1] = 10;
        r.variables[1] = i % 2 ? 10 : 0.01;
    }
    const pictures::PlotSummary summary = draw(plot);
    for (const auto& [panel, lo, hi] : {std::tuple{kB, 0.1, 0.5}, std::tuple{kJ, 0.01, 10.0}}) {
        const auto& p = summary.panel[panel];
        SCOPED_TRACE(p.heading);
        const auto at = [&](double v) { return p.log ? std::log10(v) : v; };
        const double above = at(p.hi) - at(hi), below = at(lo) - at(p.lo);
        EXPECT_NEAR(above, below, 1e-9 * (at(p.hi) - at(p.lo)));
        EXPECT_GE(above / (at(p.hi) - at(p.lo)) * p.height_mm, 2.0);
    }
}

// A logarithmic axis labels every decade, as 10 with the power raised, in every panel.
TEST(SweepPlot, LogarithmicAxesLabelEveryDecade) {
    pictures::SweepPlot plot = sample_plot(1);
    for (std::size_t i = 0; i < plot.curves[0].points.size(); ++i)
        plot.curves[0].points[i].value = std::pow(10.0, static_cast<double>(i + 1));
    ScratchFolder dir;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot).ok());
    const std::vector<std::string> words = svg_texts(dir / "p.svg");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(std::count(words.begin(), words.end(), "10" + std::to_string(k)), kPanels)
            << "10^" << k;
    // The ticks on the first panel's lower edge: a long one at each decade, and eight short
    // ones (2 ... 9 times it) between two decades.
    const std::vector<Stroke> panel =
        strokes_between(bytes(dir / "p.svg"), plot.title, "Масса трансформатора");
    const auto edge = std::find_if(panel.begin(), panel.end(), [](const Stroke& s) {
        return s.colour == kInk && s.points == 2 && s.y[0] == s.y[1];
    });
    ASSERT_NE(edge, panel.end());
    std::vector<std::pair<double, double>> ticks;  // x and length
    for (const Stroke& s : panel)
        if (s.colour == kInk && s.points == 2 && s.x[0] == s.x[1] && s.y[0] == edge->y[0])
            ticks.push_back({s.x[0], std::abs(s.y[1] - s.y[0])});
    std::sort(ticks.begin(), ticks.end());
    ASSERT_FALSE(ticks.empty());

    // The minor ticks are the shortest, the decades' about twice as long (the frame's sides are
    // longer still).
    const double minor = std::min_element(ticks.begin(), ticks.end(), [](auto a, auto b) {
                             return a.second < b.second;
                         })->second;
    std::vector<int> between;  // short ticks between two long ones
    int shorts = -1;
    for (const auto& [x, length] : ticks)
        if (length > 3 * minor) {
            continue;
        } else if (length > 1.5 * minor) {
            if (shorts >= 0) between.push_back(shorts);
            shorts = 0;
        } else if (shorts >= 0) {
            ++shorts;
        }
    EXPECT_EQ(between, std::vector<int>(5, 8));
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

// The pixels inked along the edges of a PNG.
int inked_edge(const fs::path& file) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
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
    return inked;
}

// The panels' headings stand over their panels, the longest Russian one («Коэффициент полезного
// действия») too: above the top row's frames, no ink beside them.
TEST(SweepPlot, PanelHeadingsStayOverTheirPanels) {
    ScratchFolder dir;
    ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.png", sample_plot(2)).ok());
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "p.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(png);
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const auto inked = [&](int x, int y) {
        std::uint32_t px;
        std::memcpy(&px, data + y * stride + 4 * x, 4);
        return ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) < 3 * 100;
    };
    const double mm = w / 297.0;
    // The top row's frames: the first row of pixels more than half inked, and its inked runs.
    int top = -1;
    for (int y = h / 20; y < h / 3 && top < 0; ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x) n += inked(x, y);
        if (n > w / 2) top = y;
    }
    ASSERT_GT(top, 0);
    std::vector<std::pair<int, int>> frames;
    for (int x = 0; x < w; ++x)
        if (inked(x, top)) {
            if (frames.empty() || x > frames.back().second + 1) frames.push_back({x, x});
            frames.back().second = x;
        }
    ASSERT_EQ(frames.size(), 4u);
    int outside = 0;
    for (int y = top - static_cast<int>(4.5 * mm); y < top - static_cast<int>(2 * mm); ++y)
        for (int x = 0; x < w; ++x) {
            bool over = false;
            for (const auto& [l, r] : frames) over |= x >= l - mm / 2 && x <= r + mm / 2;
            outside += !over && inked(x, y);
        }
    cairo_surface_destroy(png);
    EXPECT_EQ(outside, 0);
}

// The longest texts a plot has stay on the page (no ink in the few pixels along its edges): an
// input's whole label on a logarithmic axis under the rightmost panels, and legend entries too
// long for their column, which wrap there at their spaces, every word kept, in letters of one size.
TEST(SweepPlot, NothingReachesThePageEdge) {
    for (bool long_legend : {false, true}) {
        SCOPED_TRACE(long_legend);
        pictures::SweepPlot plot = sample_plot(long_legend ? 12 : 3);
        plot.axis = {"Габаритная мощность на фазу Pг", "В*А", true};
        if (long_legend)
            for (std::size_t c = 0; c < plot.curves.size(); ++c) {
                plot.curves[c].name =
                    "Удельные потери при B1 и F1 и ещё много слов P1 = " + std::to_string(c);
                for (auto& p : plot.curves[c].points) p.allowed_t = 50.0 + static_cast<double>(c);
            }
        ScratchFolder dir;
        pictures::PlotSummary summary;
        ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.svg", plot, &summary).ok());
        std::string words, lines;
        for (const std::string& e : summary.legend) words += e + ' ';
        for (const std::string& l : summary.legend_lines) lines += l + ' ';
        EXPECT_EQ(lines, words);
        EXPECT_EQ(summary.legend_lines.size() > summary.legend.size(), long_legend);
        EXPECT_GT(summary.legend_text_height, 1.0);
        const std::vector<std::string> texts = svg_texts(dir / "p.svg");
        for (const std::string& l : summary.legend_lines) EXPECT_TRUE(has(texts, l)) << l;
        ASSERT_TRUE(pictures::write_sweep_plot(dir / "p.png", plot).ok());
        EXPECT_EQ(inked_edge(dir / "p.png"), 0);
    }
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
