// The sweep plot, drawn by PLplot: into the page's Cairo context (its external-context Cairo
// driver) for PNG and PDF, so that the plot and the drawing share one way of writing files, and
// by its SVG driver for SVG, which keeps the texts as text.
#include "tools/pictures/plot.h"

#include <cairo.h>
#include <plplot/plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <set>
#include <string>

#include "base/i18n.h"
#include "picture_file.h"
#include "run/texts.h"
#include "text/utf8.h"
#include "tools/pictures/plot_texts.h"

namespace trafo::pictures {

namespace {

namespace texts = plot_texts;

using plot_texts::said;

// A4 landscape, in points.
constexpr double kPageWidth = 842, kPageHeight = 595;
// Heights of the letters, mm: of the page's heading and its conditions, of the panels' headings,
// of the rest.
constexpr double kTitleHeight = 3.6, kSubtitleHeight = 2.2, kHeadingHeight = 2.3, kTextHeight = 2.0;

// Colour map 0 of the plotting library: background, ink, grid, marks, then the curves' colours,
// none of them a grey, so that no curve is taken for the grid or the axes.
constexpr int kInk = 1, kGrid = 2, kMark = 3, kFirstCurveColour = 4;
constexpr std::array<std::uint8_t, 3> kMarkColour = {200, 0, 0};
constexpr std::array<std::uint8_t, 3> kCurveColours[] = {
    {31, 119, 180},  {255, 127, 14}, {44, 160, 44},  {148, 103, 189}, {140, 86, 75},
    {227, 119, 194}, {60, 60, 180},  {188, 189, 34}, {23, 190, 207},  {214, 39, 40}};
constexpr int kColourCount = static_cast<int>(std::size(kCurveColours));

// The marks' shapes (an open square on a bound, an open circle above the allowed rise, a cross
// where a row was refused), then the curves' markers, none of them a mark's shape filled or open.
enum Shape {
    kSquare,
    kCircle,
    kCross,
    kTriangleUp,
    kOpenTriangleDown,
    kDiamond,
    kPlus,
    kOpenTriangleUp,
    kTriangleDown,
    kOpenDiamond,
    kStar,
    kPentagon,
    kOpenTriangleRight,
    kOpenPentagon,
    kTriangleLeft,
};
constexpr int kFirstMarker = kTriangleUp;
constexpr int kMarkerCount = kTriangleLeft - kFirstMarker + 1;
constexpr int kLineStyles = 8;  // the plotting library's styles 1..8; 1 is a full line
constexpr int kDashed = 2, kRangeStyle = 4;
constexpr int kRangeColour = 15;
// Markers of the points themselves are drawn only while a curve has no more points than this.
constexpr std::size_t kMarkedPoints = 60;
constexpr double kMarkerSize = 1.4, kMarkSize = 2.4;  // mm across

// Each curve has a colour, a line style and a marker of its own: for the first ten all three
// differ, and no two of the kMaxCurves shown have both colour and marker alike, so that curves
// that lie on one another still all show.
static_assert(kMarkerCount >= static_cast<int>(kMaxCurves));
std::array<std::uint8_t, 3> curve_colour(int i) { return kCurveColours[i % kColourCount]; }
int curve_colour_index(int i) { return kFirstCurveColour + i % kColourCount; }
int curve_line_style(int i) { return 1 + i % kLineStyles; }
Shape curve_marker(int i) { return static_cast<Shape>(kFirstMarker + i % kMarkerCount); }

// Millimetres of the page per unit of the window, across and up.
void mm_per_unit(double& across, double& up) {
    PLFLT wx0, wx1, wy0, wy1, vx0, vx1, vy0, vy1, px0, px1, py0, py1;
    plgvpw(&wx0, &wx1, &wy0, &wy1);
    plgvpd(&vx0, &vx1, &vy0, &vy1);
    plgspa(&px0, &px1, &py0, &py1);
    across = (vx1 - vx0) * (px1 - px0) / (wx1 - wx0);
    up = (vy1 - vy0) * (py1 - py0) / (wy1 - wy0);
}

// A marker of `size` mm across, centred on (x, y) of the window, in the current colour.
void marker(Shape shape, PLFLT x, PLFLT y, double size) {
    double ax, ay;
    mm_per_unit(ax, ay);
    const double rx = size / 2 / ax, ry = size / 2 / ay;
    std::vector<PLFLT> px, py;
    const auto corner = [&](double u, double v) {
        px.push_back(x + u * rx);
        py.push_back(y + v * ry);
    };
    const auto stroke = [&] {
        plline(static_cast<PLINT>(px.size()), px.data(), py.data());
        px.clear();
        py.clear();
    };
    // A regular polygon of n corners on the unit circle, the first at `angle` degrees.
    const auto polygon = [&](int n, double angle, double radius) {
        for (int k = 0; k <= n; ++k) {
            const double a = (angle + 360.0 * k / n) * 3.14159265358979 / 180;
            corner(radius * std::cos(a), radius * std::sin(a));
        }
    };
    bool filled = false;
    switch (shape) {
        case kCircle:
            polygon(16, 0, 1);
            break;
        case kSquare:
            polygon(4, 45, 1.2);
            break;
        case kCross:
            corner(-0.8, -0.8), corner(0.8, 0.8), stroke();
            corner(-0.8, 0.8), corner(0.8, -0.8);
            break;
        case kTriangleUp:
        case kOpenTriangleUp:
            polygon(3, 90, 1.15);
            filled = shape == kTriangleUp;
            break;
        case kTriangleDown:
        case kOpenTriangleDown:
            polygon(3, 270, 1.15);
            filled = shape == kTriangleDown;
            break;
        case kOpenTriangleRight:
            polygon(3, 0, 1.15);
            break;
        case kTriangleLeft:
            polygon(3, 180, 1.15);
            filled = true;
            break;
        case kDiamond:
        case kOpenDiamond:
            polygon(4, 90, 1.15);
            filled = shape == kDiamond;
            break;
        case kPentagon:
        case kOpenPentagon:
            polygon(5, 90, 1.05);
            filled = shape == kPentagon;
            break;
        case kPlus:
            corner(-1.1, 0), corner(1.1, 0), stroke();
            corner(0, -1.1), corner(0, 1.1);
            break;
        case kStar:
            for (int k = 0; k < 3; ++k) {
                const double a = (90 + 60.0 * k) * 3.14159265358979 / 180;
                corner(1.1 * std::cos(a), 1.1 * std::sin(a));
                corner(-1.1 * std::cos(a), -1.1 * std::sin(a));
                if (k < 2) stroke();
            }
            break;
    }
    if (filled) plfill(static_cast<PLINT>(px.size()), px.data(), py.data());
    stroke();
}

// The plotting library reads '#' as the start of an escape sequence.
std::string plain(std::string_view s) {
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '#') out += '#';
    }
    return out;
}

std::string without_equals(std::string s) {
    while (!s.empty() && (s.back() == '=' || s.back() == ' ')) s.pop_back();
    return s;
}

// "quantity [unit] (log scale)": what an axis shows.
std::string axis_text(const std::string& quantity, const std::string& unit, bool log) {
    std::string s = quantity;
    if (!unit.empty()) s += " [" + typeset(unit) + "]";
    if (log) s += " (" + said(texts::kLogScale) + ")";
    return s;
}

enum class Extra { none, allowed_rise, variable };

// One panel: its texts, what it shows of a result, and what it adds (the allowed rise, or the
// search range of the variable it shows).
struct Panel {
    texts::PanelText text;
    double (*value)(const SweepResult&);
    Extra extra = Extra::none;
    int variable = 0;  // 0..4: B, j, X, Y, Z
    double scale = 1;  // the unit shown per unit of the result
};

template <int K>
double variable_of(const SweepResult& r) {
    return r.variables[K];
}

std::vector<Panel> panels(const SweepPlot& plot) {
    std::vector<Panel> p;
    if (plot.criterion == 0) {
        p.push_back({texts::kMass, [](const SweepResult& r) { return r.gk + r.gc; }});
    } else {
        // dm³ while the volume is a litre or more somewhere, cm³ below.
        double most = 0;
        for (const SweepCurve& c : plot.curves)
            for (const SweepPoint& pt : c.points)
                if (pt.result && std::isfinite(pt.result->vf))
                    most = std::max(most, std::abs(pt.result->vf));
        const bool litres = most >= 1e-3;
        p.push_back({litres ? texts::kVolumeDm3 : texts::kVolumeCm3,
                     [](const SweepResult& r) { return r.vf; }, Extra::none, 0,
                     litres ? 1e3 : 1e6});
    }
    p.push_back(
        {texts::kTemperature, [](const SweepResult& r) { return r.t; }, Extra::allowed_rise});
    p.push_back({texts::kEfficiency, [](const SweepResult& r) { return r.kpd; }});
    p.push_back({texts::kCoreLosses, [](const SweepResult& r) { return r.pc; }});
    p.push_back({texts::kWindingLosses, [](const SweepResult& r) { return r.pk; }});
    p.push_back({plot.rated ? texts::kRatedInduction : texts::kInduction, variable_of<0>,
                 Extra::variable, 0});
    p.push_back({plot.rated ? texts::kRatedCurrentDensity : texts::kCurrentDensity, variable_of<1>,
                 Extra::variable, 1});
    p.push_back({texts::kSizeX, variable_of<2>, Extra::variable, 2});
    p.push_back({texts::kSizeY, variable_of<3>, Extra::variable, 3});
    p.push_back({texts::kSizeZ, variable_of<4>, Extra::variable, 4});
    return p;
}

// A point of a curve in a panel, with what it is marked for.
struct Dot {
    double x = 0, y = 0;
    bool on_bound = false, exceeded = false;
};
using Segment = std::vector<Dot>;

// Unbroken runs of finite values of one curve in one panel; x is the logarithm on a log axis.
std::vector<Segment> segments(const SweepCurve& c, const Panel& panel, bool log_x) {
    std::vector<Segment> out(1);
    for (const SweepPoint& p : c.points) {
        const double y = p.result ? panel.value(*p.result) * panel.scale : NAN;
        if (std::isfinite(y)) {
            Dot d{log_x ? std::log10(p.value) : p.value, y};
            if (panel.extra == Extra::variable) d.on_bound = p.result->on_bound[panel.variable];
            if (panel.extra == Extra::allowed_rise) d.exceeded = p.result->rise_exceeded;
            out.back().push_back(d);
        } else if (!out.back().empty()) {
            out.emplace_back();
        }
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

// A long run thinned to at most kMaxPointsPerCurve points: of each of kMaxPointsPerCurve / 2
// equal stretches its lowest and its highest point, in their order, so that the curve's shape
// and its extremes stay what the page can show.
Segment thinned(const Segment& s) {
    if (s.size() <= kMaxPointsPerCurve) return s;
    const std::size_t stretches = kMaxPointsPerCurve / 2;
    Segment out;
    for (std::size_t k = 0; k < stretches; ++k) {
        const std::size_t a = s.size() * k / stretches, b = s.size() * (k + 1) / stretches;
        if (a >= b) continue;
        std::size_t lo = a, hi = a;
        for (std::size_t i = a; i < b; ++i) {
            if (s[i].y < s[lo].y) lo = i;
            if (s[i].y > s[hi].y) hi = i;
        }
        out.push_back(s[std::min(lo, hi)]);
        if (lo != hi) out.push_back(s[std::max(lo, hi)]);
    }
    return out;
}

struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool empty() const { return lo > hi; }
};

// The range a linear axis shows: the values with a margin of 5 % of their span, or of `headroom`
// times it where that is more (the same above as below, so that a mark on a bound stays clear of
// the frame), and never narrower than `least` (nor than a thousandth of the values' size), so
// that a constant value does not fill the axis with one label repeated.
Range linear_range(Range r, double least, double headroom) {
    if (r.empty()) return {0, 1};
    const double mid = (r.lo + r.hi) / 2;
    least = std::max({least, std::abs(mid) * 1e-3, 1e-300});
    if (r.hi - r.lo < least) {
        r.lo = mid - least / 2;
        r.hi = mid + least / 2;
    }
    const double d = (r.hi - r.lo) * std::max(0.05, headroom);
    return {r.lo - d, r.hi + d};
}

// The range of a logarithmic axis, in decades: the values' with a margin as above, at least a
// decade.
Range log_range(Range r, double headroom) {
    if (r.empty()) return {0, 1};
    if (r.hi - r.lo < 1) {
        const double mid = (r.lo + r.hi) / 2;
        r = {mid - 0.5, mid + 0.5};
    }
    const double d = (r.hi - r.lo) * std::max(0.04, headroom);
    return {r.lo - d, r.hi + d};
}

// Labelled decades of a logarithmic axis: every one, or every 2nd, 5th, 10th ... so that at most
// `most` labels stand on the axis.
int decade_step(const Range& r, int most) {
    const double decades = r.hi - r.lo;
    for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
        if (decades / step <= most) return step;
    return 1000;
}

// The labels of a linear axis: the value in at most six significant digits ("54.4", "0.0012",
// "-3e+10"), so that no separate power of ten stands at the axis's end; a value that is zero but
// for rounding (below a millionth of the axis's span) is "0".
double label_span = 1;
void linear_label(PLINT, PLFLT value, char* out, PLINT length, PLPointer) {
    if (std::abs(value) < label_span * 1e-6) value = 0;
    std::snprintf(out, static_cast<std::size_t>(length), "%.6g", value);
}

// The letters of the longest label a linear axis over r has, at about the plotting library's
// spacing of labels, so that the axis's name stands clear of them.
std::size_t widest_label(const Range& r) {
    const double span = r.hi - r.lo;
    if (!(span > 0)) return 4;
    const double raw = span / 5, unit = std::pow(10.0, std::floor(std::log10(raw)));
    const double step = raw / unit < 2 ? unit : raw / unit < 5 ? 2 * unit : 5 * unit;
    std::size_t widest = 1;
    label_span = span;
    char text[32];
    for (double v = std::ceil(r.lo / step) * step; v <= r.hi; v += step) {
        linear_label(0, v, text, sizeof text, nullptr);
        widest = std::max(widest, std::string_view(text).size());
    }
    return widest;
}

// Messages of operations the plotting library aborted; set while the lock is held.
std::string* abort_messages = nullptr;
void on_plot_abort(const char* message) {
    if (abort_messages && abort_messages->empty()) *abort_messages = message;
}

void set_colours() {
    plscmap0n(16);
    plscol0(0, 255, 255, 255);
    plscol0(kInk, 0, 0, 0);
    plscol0(kGrid, 210, 210, 210);
    plscol0(kMark, kMarkColour[0], kMarkColour[1], kMarkColour[2]);
    plscol0(kRangeColour, 110, 110, 110);
    for (int i = 0; i < kColourCount; ++i)
        plscol0(kFirstCurveColour + i, kCurveColours[i][0], kCurveColours[i][1],
                kCurveColours[i][2]);
}

// One stream of the plotting library, on the page's Cairo context or into an SVG file, ended on
// every way out.
struct PlotStream {
    explicit PlotStream(cairo_t* cr) {
        plmkstrm(&id);
        plsdev("extcairo");
        plspage(0, 0, static_cast<PLINT>(kPageWidth), static_cast<PLINT>(kPageHeight), 0, 0);
        set_colours();
        plinit();
        pl_cmd(PLESC_DEVINIT, cr);
        start();
    }
    explicit PlotStream(FILE* svg) {
        plmkstrm(&id);
        plsdev("svg");
        plsfile(svg);  // closed by the plotting library at the end of the stream
        plspage(0, 0, static_cast<PLINT>(kPageWidth), static_cast<PLINT>(kPageHeight), 0, 0);
        set_colours();
        plinit();
        start();
    }
    ~PlotStream() { plend1(); }
    PlotStream(const PlotStream&) = delete;
    PlotStream& operator=(const PlotStream&) = delete;
    PLINT id = 0;

private:
    static void start() {
        pladv(0);
        plschr(kTextHeight, 1);
    }
};

struct Layout {
    // Normalised page coordinates of the heading band and of the 4 × 3 grid of cells under it;
    // the legend takes the last two cells.
    static constexpr double kTop = 0.905, kBottom = 0.015;
    static constexpr int kColumns = 4;
    static void cell(int i, double& x0, double& x1, double& y0, double& y1) {
        const int col = i % kColumns, row = i / kColumns;
        const double h = (kTop - kBottom) / 3, w = 1.0 / kColumns;
        x0 = col * w + 0.062;
        x1 = col * w + w - 0.018;
        y1 = kTop - row * h - 0.04;
        y0 = kTop - (row + 1) * h + 0.075;
    }
};

// The length in mm of a text in letters `height` mm high, as the plotting library writes it: in
// the sans font fontconfig gives it (DejaVu Sans), at about 1.33 times the height.
double text_length(const std::string& s, double height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Measured large, so that rounding each letter's advance to whole units does not show.
    constexpr double kSize = 1000;
    cairo_set_font_size(cr, kSize);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return e.x_advance / kSize * 1.33 * height;
}

// The text cut into lines at its spaces, each at most `room` mm long in letters `height` mm high
// (a word longer than that stands on a line of its own).
std::vector<std::string> wrapped(const std::string& s, double height, double room) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at <= s.size()) {
        std::size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        const std::string word = s.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && text_length(longer, height) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    lines.push_back(line);
    return lines;
}

// The heading, and under it the conditions in at most two lines; each in smaller letters when it
// would still not fit across the page.
void draw_heading(const SweepPlot& plot) {
    plvpor(0.03, 0.97, Layout::kTop, 1);
    plwind(0, 1, 0, 1);
    plcol0(kInk);
    PLFLT x0, x1, y0, y1;
    plgspa(&x0, &x1, &y0, &y1);  // the page, mm
    const double room = (x1 - x0) * 0.94;
    const auto line = [&](const std::string& s, double height, double from_top) {
        const double length = text_length(s, height);
        const double fitted = length > room ? height * room / length : height;
        plschr(fitted, 1);
        plmtex("t", -from_top / fitted, 0.5, 0.5, plain(s).c_str());
    };
    line(plot.title, kTitleHeight, 7.5);
    std::vector<std::string> lines = wrapped(typeset(plot.subtitle), kSubtitleHeight, room);
    if (lines.size() > 2) {  // the rest on the second line, in smaller letters
        for (std::size_t i = 2; i < lines.size(); ++i) lines[1] += ' ' + lines[i];
        lines.resize(2);
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        line(lines[i], kSubtitleHeight, 11.5 + 3.0 * static_cast<double>(i));
    plschr(kTextHeight, 1);
}

// The decades of a logarithmic axis, as a plotting library's own log axis has them: a tick and a
// label "10^k" at every decade and minor ticks at 2 ... 9 times it, grid lines at the labels; only
// where more decades than `most_labels` fall on the axis, every 2nd, 5th ... is labelled, without
// minor ticks.
void log_axis(bool horizontal, const Range& r, const Range& other, int most_labels) {
    const int step = decade_step(r, most_labels);
    const std::string ticks = std::string("bcl") + (step == 1 ? "ts" : "");
    if (horizontal)
        plbox(ticks.c_str(), 0, 0, "", 0, 0);
    else
        plbox("", 0, 0, ticks.c_str(), 0, 0);
    // The labelled places, as logarithms with their labels: decades; where fewer than two decades
    // fall on the axis, 1, 2 and 5 times them, then every whole multiple, as plain numbers.
    std::vector<std::pair<double, std::string>> places;
    const int first = static_cast<int>(std::ceil(r.lo / step)) * step;
    for (int k = first; k <= r.hi; k += step)
        places.push_back({k, "10#u" + std::to_string(k) + "#d"});
    for (const std::vector<int>& mantissas :
         {std::vector<int>{1, 2, 5}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}) {
        if (places.size() >= 2) break;
        places.clear();
        for (int k = static_cast<int>(std::floor(r.lo)); k <= static_cast<int>(std::ceil(r.hi));
             ++k)
            for (int m : mantissas) {
                const double at = k + std::log10(m);
                if (at < r.lo || at > r.hi) continue;
                char text[32];
                std::snprintf(text, sizeof text, "%g", m * std::pow(10.0, k));
                places.push_back({at, text});
            }
    }
    for (const auto& [at_log, label] : places) {
        const double at = (at_log - r.lo) / (r.hi - r.lo);
        plcol0(kGrid);
        const PLFLT gx[2] = {at_log, at_log}, gy[2] = {other.lo, other.hi};
        if (horizontal)
            plline(2, gx, gy);
        else
            plline(2, gy, gx);
        plcol0(kInk);
        if (horizontal)
            plmtex("b", 1.8, at, 0.5, label.c_str());
        else
            plmtex("lv", 0.7, at, 1.0, label.c_str());
    }
    if (horizontal)
        plbox("bc", 0, 0, "", 0, 0);
    else
        plbox("", 0, 0, "bc", 0, 0);
}

// A text centred along a side of the viewport, in smaller letters where it would be longer than
// `room` times that side.
void fitted_mtex(const char* side, double disp, const std::string& s, double height, double room) {
    PLFLT vx0, vx1, vy0, vy1, px0, px1, py0, py1;
    plgvpd(&vx0, &vx1, &vy0, &vy1);
    plgspa(&px0, &px1, &py0, &py1);
    const bool across = side[0] == 't' || side[0] == 'b';
    const double side_mm = across ? (vx1 - vx0) * (px1 - px0) : (vy1 - vy0) * (py1 - py0);
    const double length = text_length(s, height);
    // Under a panel, a text that would shrink much stands on two lines instead.
    if (side[0] == 'b' && length > 1.25 * room * side_mm) {
        std::vector<std::string> lines = wrapped(s, height, room * side_mm);
        if (lines.size() > 1) {
            for (std::size_t i = 2; i < lines.size(); ++i) lines[1] += ' ' + lines[i];
            fitted_mtex(side, disp, lines[0], height, room);
            fitted_mtex(side, disp + 1.25, lines[1], height, room);
            return;
        }
    }
    const double fitted = length > room * side_mm ? height * room * side_mm / length : height;
    plschr(fitted, 1);
    // The distance from the side is counted in letter heights: kept as it was in millimetres.
    plmtex(side, disp * height / fitted, 0.5, 0.5, plain(s).c_str());
    plschr(kTextHeight, 1);
}

// What the plot shows, worked out once for all panels.
struct Page {
    Range xs;                        // of the horizontal axis, the logarithm on a log axis
    std::vector<std::size_t> shown;  // the curves drawn
    std::vector<bool> computed;      // of each curve shown: whether any of its rows has a result
    bool one_allowed = true;         // one allowed rise for every row
    // Of each curve shown, where its rows were refused, thinned to what the axis shows.
    std::vector<std::vector<double>> refused_x;
};

// The mm of headroom above and below a panel's values: half a mark and a little more, so that a
// mark on a bound stays clear of the frame and its ticks.
constexpr double kHeadroom = kMarkSize / 2 + 1.8;

// A mark of a point, put on the panel after every curve.
struct PlacedMark {
    Shape shape;
    int colour;
    double x, y;
};

void draw_panel(int index, const Panel& panel, const SweepPlot& plot, const Page& page,
                PlotSummary& summary) {
    PlotSummary::PanelSummary ps;
    ps.heading = said(panel.text.heading);
    ps.unit = typeset(said(panel.text.unit));
    std::vector<std::vector<Segment>> curves;
    Range values;
    bool positive = true;
    for (std::size_t c : page.shown) {
        curves.push_back(segments(plot.curves[c], panel, plot.axis.log));
        for (Segment& s : curves.back()) {
            s = thinned(s);
            for (const Dot& d : s) {
                values.add(d.y);
                positive &= d.y > 0;
            }
        }
    }
    // The lines the panel adds: the allowed rise of the curves with a result, or the variable's
    // search range when it is the same for every row.
    Range extra;
    bool range_lines = false;
    std::array<double, 2> range{};
    if (panel.extra == Extra::allowed_rise)
        for (std::size_t i = 0; i < page.shown.size(); ++i)
            if (page.computed[i])
                for (const SweepPoint& p : plot.curves[page.shown[i]].points)
                    extra.add(p.allowed_t);
    if (panel.extra == Extra::variable) {
        bool first = true, same = true;
        for (std::size_t c : page.shown)
            for (const SweepPoint& p : plot.curves[c].points) {
                if (!p.result) continue;
                const std::array<double, 2> r = {p.result->lower[panel.variable],
                                                 p.result->upper[panel.variable]};
                if (first) range = r;
                same &= r == range;
                first = false;
            }
        range_lines = !first && same && std::isfinite(range[0]) && std::isfinite(range[1]) &&
                      range[0] < range[1];
        if (range_lines) {
            extra.add(range[0]);
            extra.add(range[1]);
        }
    }
    Range all = values;
    if (!extra.empty()) {
        all.add(extra.lo);
        all.add(extra.hi);
        positive &= extra.lo > 0;
    }
    double vx0, vx1, vy0, vy1;
    Layout::cell(index, vx0, vx1, vy0, vy1);
    const double height_mm = (vy1 - vy0) * kPageHeight * 25.4 / 72;
    const double headroom = kHeadroom / (height_mm - 2 * kHeadroom);
    // Logarithmic where the values are positive and span more than two decades.
    const bool log_y = positive && !values.empty() && values.hi > 100 * values.lo;
    Range y;
    if (log_y) {
        y = log_range({std::log10(all.lo), std::log10(all.hi)}, headroom);
    } else {
        // The temperature panel shows at least a tenth of the allowed rise (and two degrees).
        const double least =
            panel.extra == Extra::allowed_rise && !extra.empty() ? std::max(2.0, extra.hi / 10) : 0;
        y = linear_range(all, least, headroom);
    }
    const auto ly = [&](double v) { return log_y ? std::log10(v) : v; };
    ps.log = log_y;
    ps.lo = log_y ? std::pow(10.0, y.lo) : y.lo;
    ps.hi = log_y ? std::pow(10.0, y.hi) : y.hi;
    ps.height_mm = height_mm;

    plvpor(vx0, vx1, vy0, vy1);
    plwind(page.xs.lo, page.xs.hi, y.lo, y.hi);
    pllsty(1);
    plwidth(0.5);
    if (!plot.axis.log) {
        plcol0(kGrid);
        plbox("g", 0, 0, "", 0, 0);
    }
    if (!log_y) {
        plcol0(kGrid);
        plbox("", 0, 0, "g", 0, 0);
    }
    plcol0(kInk);
    plslabelfunc(linear_label, nullptr);
    // As many decades labelled as labels of about 7 mm across, 5 mm up, fit.
    const double width_mm = (vx1 - vx0) * kPageWidth * 25.4 / 72;
    if (plot.axis.log) {
        log_axis(true, page.xs, y, static_cast<int>(width_mm / 7));
    } else {
        label_span = page.xs.hi - page.xs.lo;
        plbox("bcnsto", 0, 0, "", 0, 0);
    }
    if (log_y) {
        log_axis(false, y, page.xs, static_cast<int>(height_mm / 5));
    } else {
        label_span = y.hi - y.lo;
        plbox("", 0, 0, "bcnstvo", 0, 0);
    }
    plslabelfunc(nullptr, nullptr);
    plwidth(1);

    fitted_mtex("t", 1.2, ps.heading, kHeadingHeight, 1.0);
    fitted_mtex("b", 3.0, axis_text(without_equals(plot.axis.label), plot.axis.unit, plot.axis.log),
                kTextHeight, 1.0);
    fitted_mtex("l", log_y ? 5.2 : 1.5 + 0.85 * static_cast<double>(widest_label(y)),
                axis_text(panel.text.symbol, ps.unit, log_y), kTextHeight, 1.0);

    // The search range, under the curves.
    if (range_lines) {
        plcol0(kRangeColour);
        pllsty(kRangeStyle);
        for (double b : range) {
            const PLFLT lx[2] = {page.xs.lo, page.xs.hi}, lyv[2] = {ly(b), ly(b)};
            plline(2, lx, lyv);
        }
    }
    pllsty(1);

    int pieces = 0;
    double mm_x, mm_y;
    mm_per_unit(mm_x, mm_y);
    // The marks of points on a bound of their range and above the allowed rise, one in each place
    // of the page a mark's size apart, drawn open over every curve so that the markers of all the
    // curves that meet there show inside it.
    std::set<std::pair<long, long>> bound_marks, rise_marks;
    std::vector<PlacedMark> marks;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const int n = static_cast<int>(i);
        std::size_t points = 0;
        for (const Segment& s : curves[i]) points += s.size();
        for (const Segment& s : curves[i]) {
            std::vector<PLFLT> sx, sy;
            for (const Dot& d : s) {
                sx.push_back(d.x);
                sy.push_back(ly(d.y));
            }
            plcol0(curve_colour_index(n));
            pllsty(curve_line_style(n));
            plline(static_cast<PLINT>(s.size()), sx.data(), sy.data());
            pllsty(1);
            if (points <= kMarkedPoints)
                for (std::size_t k = 0; k < s.size(); ++k)
                    marker(curve_marker(n), sx[k], sy[k], kMarkerSize);
            ps.drawn += s.size();
            ++pieces;
            for (const Dot& d : s) {
                const std::pair<long, long> at{std::lround(d.x * mm_x / kMarkSize),
                                               std::lround(ly(d.y) * mm_y / kMarkSize)};
                if (d.on_bound && bound_marks.insert(at).second) {
                    marks.push_back({kSquare, kInk, d.x, ly(d.y)});
                    ++ps.on_bound;
                }
                if (d.exceeded && rise_marks.insert(at).second) {
                    marks.push_back({kCircle, kMark, d.x, ly(d.y)});
                    ++ps.exceeded;
                }
            }
        }
    }
    // The allowed rise over the curves (one dashed line, or one of each curve's colour where it
    // changes; none for a curve without a result).
    pllsty(kDashed);
    if (panel.extra == Extra::allowed_rise && !extra.empty()) {
        if (page.one_allowed) {
            const PLFLT lx[2] = {page.xs.lo, page.xs.hi}, lyv[2] = {ly(extra.hi), ly(extra.hi)};
            plcol0(kInk);
            plline(2, lx, lyv);
        } else {
            for (std::size_t i = 0; i < page.shown.size(); ++i) {
                if (!page.computed[i]) continue;
                std::vector<PLFLT> lx, lyv;
                for (const SweepPoint& p : plot.curves[page.shown[i]].points) {
                    lx.push_back(plot.axis.log ? std::log10(p.value) : p.value);
                    lyv.push_back(ly(p.allowed_t));
                }
                plcol0(curve_colour_index(static_cast<int>(i)));
                plline(static_cast<PLINT>(lx.size()), lx.data(), lyv.data());
            }
        }
    }
    pllsty(1);
    for (const PlacedMark& m : marks) {
        plcol0(m.colour);
        marker(m.shape, m.x, m.y, kMarkSize);
    }
    // Refused rows, marked on the horizontal axis at their x in their curve's colour.
    for (std::size_t i = 0; i < page.refused_x.size(); ++i) {
        plcol0(curve_colour_index(static_cast<int>(i)));
        for (double x : page.refused_x[i]) {
            marker(kCross, x, y.lo, kMarkSize);
            ++ps.refused;
        }
    }
    plcol0(kInk);
    if (index == 0) {
        summary.segments = pieces;
        summary.curves = static_cast<int>(
            std::count_if(curves.begin(), curves.end(), [](const auto& c) { return !c.empty(); }));
    }
    ++summary.panels;
    summary.panel.push_back(ps);
}

struct LegendMarks {
    bool range = false, on_bound = false, exceeded = false, refused = false;
};

// One line of the legend: a piece of line, a marker, or both, and its text.
struct LegendEntry {
    std::string text;
    int colour = kInk;
    int style = 0;   // a line of this style; 0 none
    int shape = -1;  // a marker of this shape; -1 none
    double size = kMarkerSize;
};

void draw_legend(int index, const SweepPlot& plot, const Page& page, const LegendMarks& marks,
                 PlotSummary& summary) {
    double vx0, vx1, vy0, vy1, ux0, ux1, uy0, uy1;
    Layout::cell(index, vx0, vx1, vy0, vy1);
    Layout::cell(index + 1, ux0, ux1, uy0, uy1);
    plvpor(vx0 - 0.02, ux1, vy0 - 0.04, vy1 + 0.02);
    plwind(0, 1, 0, 1);
    plcol0(kInk);

    std::vector<LegendEntry> entries;
    const bool several = plot.curves.size() > 1;
    bool any_computed = false;
    for (std::size_t i = 0; i < page.shown.size(); ++i) {
        const SweepCurve& c = plot.curves[page.shown[i]];
        const int n = static_cast<int>(i);
        const std::string name =
            several ? c.name : said(plot.rated ? texts::kRatedDesign : texts::kOptimum);
        any_computed |= page.computed[i];
        // A series without a computed point says so, with its mark on the axis.
        if (!page.computed[i])
            entries.push_back({base::format(said(texts::kSeriesRefused), {name}),
                               curve_colour_index(n), 0, kCross, kMarkSize});
        else
            entries.push_back({name, curve_colour_index(n), curve_line_style(n), curve_marker(n)});
    }
    if (any_computed)
        entries.push_back(
            {said(page.one_allowed ? texts::kAllowedRise : texts::kAllowedRiseOfCurve), kInk,
             kDashed});
    if (marks.range) entries.push_back({said(texts::kSearchRange), kRangeColour, kRangeStyle});
    if (marks.on_bound) entries.push_back({said(texts::kOnBound), kInk, 0, kSquare, kMarkSize});
    if (marks.exceeded)
        entries.push_back({said(texts::kRiseExceeded), kMark, 0, kCircle, kMarkSize});
    if (marks.refused) entries.push_back({said(texts::kRefused), kInk, 0, kCross, kMarkSize});
    if (page.shown.size() < plot.curves.size())
        entries.push_back({base::format(
            texts::curves_shown(plot.curves.size()),
            {std::to_string(page.shown.size()), std::to_string(plot.curves.size())})});

    double ax, ay;
    mm_per_unit(ax, ay);
    const double pad = 2.0 / ax, sample = 9.0 / ax;
    double top = 1 - 1.0 / ay;
    if (several && !plot.legend_title.empty()) {
        const std::string title = typeset(plot.legend_title);
        const double length = text_length(title, kHeadingHeight), room = (1 - 2 * pad) * ax;
        plschr(length > room ? kHeadingHeight * room / length : kHeadingHeight, 1);
        plptex(pad, top - kHeadingHeight / ay, 1, 0, 0, plain(title).c_str());
        plschr(kTextHeight, 1);
        top -= kHeadingHeight * 2.2 / ay;
    }
    // The entries in one column, or two where one does not take them, each wrapped to its
    // column's width; where even two do not, all in smaller letters alike.
    struct Laid {
        int columns = 1;
        double height = kTextHeight;
        std::vector<std::vector<std::string>> lines;  // of each entry
        int rows = 0;                                 // lines of the longest column
    };
    const auto lay = [&](int columns, double height) {
        Laid l{columns, height, {}, 0};
        const double room = (1.0 / columns - sample - 3 * pad) * ax;
        int all = 0;
        for (const LegendEntry& e : entries) {
            l.lines.push_back(wrapped(e.text, height, room));
            all += static_cast<int>(l.lines.back().size());
        }
        // Entries go down the first column until it holds its share of the lines.
        int rows = 0, col = 0, longest = 0;
        for (const auto& lines : l.lines) {
            const int n = static_cast<int>(lines.size());
            if (rows > 0 && rows + n > (all + columns - 1) / columns && col + 1 < columns) {
                longest = std::max(longest, rows);
                rows = 0;
                ++col;
            }
            rows += n;
        }
        l.rows = std::max(longest, rows);
        return l;
    };
    const auto fits = [&](const Laid& l) {
        const double row = l.height * 1.9 / ay;
        bool wide = true;
        const double room = (1.0 / l.columns - sample - 3 * pad) * ax;
        for (const auto& lines : l.lines)
            for (const std::string& s : lines) wide &= text_length(s, l.height) <= room;
        return wide && l.rows * row <= top - 0.01;
    };
    Laid laid = lay(1, kTextHeight);
    if (!fits(laid)) laid = lay(2, kTextHeight);
    for (double h = kTextHeight * 0.95; !fits(laid) && h > kTextHeight * 0.4; h *= 0.95)
        laid = lay(2, h);
    const double row = laid.height * 1.9 / ay, column_width = 1.0 / laid.columns;
    summary.legend_text_height = laid.height;
    int all = 0;
    for (const auto& lines : laid.lines) all += static_cast<int>(lines.size());
    int line = 0, col = 0;
    plschr(laid.height, 1);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const LegendEntry& e = entries[k];
        const int n = static_cast<int>(laid.lines[k].size());
        if (line > 0 && line + n > (all + laid.columns - 1) / laid.columns &&
            col + 1 < laid.columns) {
            line = 0;
            ++col;
        }
        const double x = col * column_width + pad, y = top - (line + 0.5) * row;
        plcol0(e.colour);
        if (e.style > 0) {
            pllsty(e.style);
            const PLFLT lx[2] = {x, x + sample}, lyv[2] = {y, y};
            plline(2, lx, lyv);
            pllsty(1);
        }
        if (e.shape >= 0) marker(static_cast<Shape>(e.shape), x + sample / 2, y, e.size);
        plcol0(kInk);
        for (int j = 0; j < n; ++j) {
            const std::string& s = laid.lines[k][static_cast<std::size_t>(j)];
            plptex(x + sample + pad, y - j * row - laid.height * 0.35 / ay, 1, 0, 0,
                   plain(s).c_str());
            summary.legend_lines.push_back(s);
        }
        line += n;
        summary.legend.push_back(e.text);
    }
    plschr(kTextHeight, 1);
}

// Whether the plotting library has a driver (a package of its own for Cairo), without which it
// would end the whole program at its start.
bool has_driver(std::string_view name) {
    std::array<const char*, 128> menus{}, names{};
    const char** m = menus.data();
    const char** d = names.data();
    int n = static_cast<int>(names.size());
    plgDevs(&m, &d, &n);
    for (int i = 0; i < n; ++i)
        if (d[i] && name == d[i]) return true;
    return false;
}

Status check(const SweepPlot& plot) {
    bool any = false;
    for (const SweepCurve& c : plot.curves)
        for (const SweepPoint& p : c.points) {
            any = true;
            if (!std::isfinite(p.value)) return Status::Error(said(texts::kValueNotANumber));
            if (plot.axis.log && p.value <= 0) return Status::Error(said(texts::kNotPositiveOnLog));
        }
    if (!any) return Status::Error(said(texts::kNoRows));
    return Status::Ok();
}

// The curves drawn: all of them up to kMaxCurves, else kMaxCurves spread evenly over those with
// a computed point, the first and the last among them.
std::vector<std::size_t> shown_curves(const SweepPlot& plot) {
    std::vector<std::size_t> out, computed;
    for (std::size_t i = 0; i < plot.curves.size(); ++i) {
        out.push_back(i);
        const auto& points = plot.curves[i].points;
        if (std::any_of(points.begin(), points.end(),
                        [](const SweepPoint& p) { return p.result.has_value(); }))
            computed.push_back(i);
    }
    if (out.size() <= kMaxCurves) return out;
    if (computed.size() <= kMaxCurves)
        return computed.empty() ? std::vector<std::size_t>{0} : computed;
    out.clear();
    for (std::size_t k = 0; k < kMaxCurves; ++k)
        out.push_back(computed[(computed.size() - 1) * k / (kMaxCurves - 1)]);
    return out;
}

Page page_of(const SweepPlot& plot) {
    Page page;
    page.shown = shown_curves(plot);
    Range xs;
    const double first_allowed = [&] {
        for (const SweepCurve& c : plot.curves)
            if (!c.points.empty()) return c.points.front().allowed_t;
        return 0.0;
    }();
    const auto x_of = [&](const SweepPoint& p) {
        return plot.axis.log ? std::log10(p.value) : p.value;
    };
    for (const SweepCurve& c : plot.curves)
        for (const SweepPoint& p : c.points) {
            xs.add(x_of(p));
            page.one_allowed &= p.allowed_t == first_allowed;
        }
    if (xs.lo == xs.hi) {
        const double d = plot.axis.log ? 0.1 : (xs.lo == 0 ? 1 : std::abs(xs.lo) * 0.05);
        xs.lo -= d;
        xs.hi += d;
    }
    // A margin, so that the markers at the ends stay inside the panel.
    const double margin = (xs.hi - xs.lo) * 0.02;
    page.xs = {xs.lo - margin, xs.hi + margin};
    // Of each curve shown, one mark for each place the axis can tell apart.
    const double apart = (xs.hi - xs.lo) / kMaxPointsPerCurve;
    for (std::size_t c : page.shown) {
        std::vector<double> refused, marks;
        for (const SweepPoint& p : plot.curves[c].points)
            if (!p.result) refused.push_back(x_of(p));
        page.computed.push_back(refused.size() < plot.curves[c].points.size());
        std::sort(refused.begin(), refused.end());
        for (double x : refused)
            if (marks.empty() || x - marks.back() >= apart) marks.push_back(x);
        page.refused_x.push_back(std::move(marks));
    }
    return page;
}

void draw_page(const SweepPlot& plot, PlotSummary& summary) {
    const Page page = page_of(plot);
    draw_heading(plot);
    const std::vector<Panel> ps = panels(plot);
    for (std::size_t i = 0; i < ps.size(); ++i)
        draw_panel(static_cast<int>(i), ps[i], plot, page, summary);
    LegendMarks marks;
    for (const std::vector<double>& x : page.refused_x) marks.refused |= !x.empty();
    for (const PlotSummary::PanelSummary& p : summary.panel) {
        marks.on_bound |= p.on_bound > 0;
        marks.exceeded |= p.exceeded > 0;
    }
    for (std::size_t c : page.shown)
        for (const SweepPoint& p : plot.curves[c].points)
            if (p.result)
                for (int v = 0; v < 5; ++v) marks.range |= p.result->lower[v] < p.result->upper[v];
    draw_legend(static_cast<int>(ps.size()), plot, page, marks, summary);
    summary.mark_shapes = {kSquare, kCircle, kCross};
    for (std::size_t i = 0; i < page.shown.size(); ++i) {
        const int n = static_cast<int>(i);
        summary.colours.push_back(curve_colour(n));
        summary.looks.push_back({curve_line_style(n), curve_marker(n)});
    }
}

// The SVG driver writes every character as a reference (&#x41C;); as UTF-8 the texts can be
// found and edited as they read. The five characters XML reserves stay references.
std::string with_plain_characters(std::string_view svg) {
    std::string out;
    out.reserve(svg.size());
    std::size_t i = 0;
    while (i < svg.size()) {
        if (svg.compare(i, 3, "&#x") == 0) {
            const std::size_t end = svg.find(';', i);
            if (end != std::string_view::npos && end - i <= 10) {
                char* stop = nullptr;
                const std::string hex(svg.substr(i + 3, end - i - 3));
                const unsigned long cp = std::strtoul(hex.c_str(), &stop, 16);
                if (stop && *stop == '\0' && cp >= 0x20 && cp <= 0x10FFFF &&
                    !(cp >= 0xD800 && cp <= 0xDFFF) && cp != '<' && cp != '>' && cp != '&' &&
                    cp != '"' && cp != '\'') {
                    text::AppendUtf8(out, static_cast<char32_t>(cp));
                    i = end + 1;
                    continue;
                }
            }
        }
        out += svg[i++];
    }
    return out;
}

std::mutex plot_lock;

}  // namespace

Status write_sweep_plot(const std::filesystem::path& file, const SweepPlot& plot,
                        PlotSummary* summary) {
    if (Status st = check(plot); !st) return st;
    const std::optional<PictureFormat> format = format_of(file);
    const bool svg = format == PictureFormat::svg;
    const std::string title = plot.title.empty() ? said(texts::kDocumentTitle) : plot.title;

    PlotSummary drawn;
    const std::lock_guard<std::mutex> lock(plot_lock);
    if (format && !has_driver(svg ? "svg" : "extcairo"))
        return Status::Error(said(svg ? texts::kNoSvgDriver : texts::kNoCairoDriver));
    std::string aborted;
    const auto failed = [&]() -> Status {
        if (aborted.empty()) return Status::Ok();
        return Status::Error(
            base::format(said(texts::kCannotPlot), {in_quotes(file.string()), aborted}));
    };
    abort_messages = &aborted;
    plsabort(on_plot_abort);
    Status st = Status::Ok();
    if (svg) {
        // Drawn into memory, then written as a whole.
        st = write_made_picture(file, [&](std::string& bytes) {
            char* buffer = nullptr;
            std::size_t size = 0;
            FILE* memory = open_memstream(&buffer, &size);
            if (!memory)
                return Status::Error(
                    base::format(said(texts::kCannotPlotInMemory), {in_quotes(file.string())}));
            {
                const PlotStream stream(memory);
                draw_page(plot, drawn);
            }
            bytes = svg_with_title(with_plain_characters(std::string_view(buffer, size)), title);
            std::free(buffer);
            return failed();
        });
    } else {
        st = write_picture(file, kPageWidth, kPageHeight, [&](cairo_t* cr) {
            set_pdf_title(cr, title);
            {
                const PlotStream stream(cr);
                draw_page(plot, drawn);
            }
            return failed();
        });
    }
    plsabort(nullptr);
    abort_messages = nullptr;
    if (st && summary) *summary = drawn;
    return st;
}

}  // namespace trafo::pictures
