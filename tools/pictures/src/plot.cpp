// The sweep plot, drawn by PLplot into the page's Cairo context (its external-context Cairo
// driver), so that the plot and the drawing share one way of writing files.
#include "tools/pictures/plot.h"

#include <plplot/plplot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>

#include "picture_file.h"
#include "run/records.h"
#include "run/texts.h"
#include "text/utf8.h"

namespace trafo::pictures {

namespace {

// A4 portrait, in points.
constexpr double kPageWidth = 595, kPageHeight = 842;
// Heights of the letters, mm: of the page's heading, of the panels' headings, of the rest.
constexpr double kTitleHeight = 3.6, kHeadingHeight = 2.7, kTextHeight = 2.4;

// Colour map 0 of the plotting library: background, ink, grid, then the curves' colours, none of
// them a grey, so that no curve is taken for the grid or the axes.
constexpr int kInk = 1, kGrid = 2, kFirstCurveColour = 3;
constexpr std::array<std::uint8_t, 3> kCurveColours[] = {
    {31, 119, 180}, {255, 127, 14},  {44, 160, 44}, {214, 39, 40},  {148, 103, 189},
    {140, 86, 75},  {227, 119, 194}, {60, 60, 180}, {188, 189, 34}, {23, 190, 207}};
constexpr int kColourCount = static_cast<int>(std::size(kCurveColours));

const char* const kMarker = "•";

std::array<std::uint8_t, 3> curve_colour(int i) { return kCurveColours[i % kColourCount]; }
int curve_colour_index(int i) { return kFirstCurveColour + i % kColourCount; }
// Past the colours, curves are told apart by their line style as well (1 is a full line).
int curve_line_style(int i) { return 1 + (i / kColourCount) % 8; }
constexpr int kDashed = 2;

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

// One panel: what it shows of a result, its heading, the quantity's symbol and unit.
struct Panel {
    std::string heading, symbol, unit;
    double (*value)(const SweepResult&);
    bool allowed_line = false;
};

std::string last_word(const std::string& s) { return s.substr(s.rfind(' ') + 1); }

Panel result_panel(int k, const std::string& prefix, const char* unit,
                   double (*value)(const SweepResult&)) {
    const std::string label = without_equals(kResults[k - 1].label);
    return {prefix + label, last_word(label), unit ? unit : kResults[k - 1].unit, value};
}

std::vector<Panel> panels(std::uint8_t criterion) {
    // Captions above the loss rows: "Потери мощности".
    const std::string losses = std::string(kResultCaptions[2].text) + " ";
    std::vector<Panel> p;
    if (criterion == 0)
        p.push_back({"Масса трансформатора Gk + Gc", "Gk + Gc", kResults[16].unit,
                     [](const SweepResult& r) { return r.gk + r.gc; }});
    else
        p.push_back(result_panel(8, "", nullptr, [](const SweepResult& r) { return r.vf; }));
    p.push_back(result_panel(6, "", nullptr, [](const SweepResult& r) { return r.t; }));
    p.back().allowed_line = true;
    p.push_back(result_panel(12, "", nullptr, [](const SweepResult& r) { return r.kpd; }));
    p.push_back(result_panel(14, losses, "[Вт]", [](const SweepResult& r) { return r.pc; }));
    p.push_back(result_panel(15, losses, "[Вт]", [](const SweepResult& r) { return r.pk; }));
    return p;
}

// Unbroken runs of finite values of one curve in one panel.
using Segment = std::vector<std::pair<PLFLT, PLFLT>>;
std::vector<Segment> segments(const SweepCurve& c, const Panel& panel, bool log) {
    std::vector<Segment> out(1);
    for (const SweepPoint& p : c.points) {
        const double y = p.result ? panel.value(*p.result) : NAN;
        if (std::isfinite(y)) {
            out.back().push_back({log ? std::log10(p.value) : p.value, y});
        } else if (!out.back().empty()) {
            out.emplace_back();
        }
    }
    if (out.back().empty()) out.pop_back();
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
    // With a margin, and a width even for a single value or none.
    Range padded() const {
        if (lo > hi) return {0, 1};
        if (lo == hi) {
            const double d = lo == 0 ? 1 : std::abs(lo) * 0.05;
            return {lo - d, hi + d};
        }
        const double d = (hi - lo) * 0.05;
        return {lo - d, hi + d};
    }
};

// Messages of operations the plotting library aborted; set while the lock is held.
std::string* abort_messages = nullptr;
void on_plot_abort(const char* message) {
    if (abort_messages && abort_messages->empty()) *abort_messages = message;
}

// One stream of the plotting library on the page's Cairo context, ended on every way out.
struct PlotStream {
    explicit PlotStream(cairo_t* cr) {
        plmkstrm(&id);
        plsdev("extcairo");
        plspage(0, 0, static_cast<PLINT>(kPageWidth), static_cast<PLINT>(kPageHeight), 0, 0);
        plscmap0n(16);
        plscol0(0, 255, 255, 255);
        plscol0(kInk, 0, 0, 0);
        plscol0(kGrid, 205, 205, 205);
        for (int i = 0; i < kColourCount; ++i)
            plscol0(kFirstCurveColour + i, kCurveColours[i][0], kCurveColours[i][1],
                    kCurveColours[i][2]);
        plinit();
        pl_cmd(PLESC_DEVINIT, cr);
        pladv(0);
        plschr(kTextHeight, 1);
    }
    ~PlotStream() { plend1(); }
    PlotStream(const PlotStream&) = delete;
    PlotStream& operator=(const PlotStream&) = delete;
    PLINT id = 0;
};

struct Layout {
    // Normalised page coordinates of the heading band and of the 2 × 3 grid of cells under it.
    static constexpr double kTop = 0.945, kBottom = 0.02;
    static void cell(int i, double& x0, double& x1, double& y0, double& y1) {
        const int col = i % 2, row = i / 2;
        const double h = (kTop - kBottom) / 3;
        x0 = col * 0.5 + 0.1;
        x1 = col * 0.5 + 0.47;
        y1 = kTop - row * h - 0.035;
        y0 = kTop - (row + 1) * h + 0.055;
    }
};

// The heading, in smaller letters when it would not fit across the page.
void draw_heading(const SweepPlot& plot) {
    plvpor(0.03, 0.97, Layout::kTop, 1);
    plwind(0, 1, 0, 1);
    plcol0(kInk);
    const std::string title = plain(plot.title);
    plschr(kTitleHeight, 1);
    PLFLT x0, x1, y0, y1;
    plgspa(&x0, &x1, &y0, &y1);  // the page, mm
    // A letter of the sans font is about 0.7 of the letter height wide, on average.
    const PLFLT room = (x1 - x0) * 0.94,
                length = 0.7 * kTitleHeight * static_cast<double>(text::CharCount(plot.title));
    if (length > room) plschr(kTitleHeight * room / length, 1);
    plmtex("t", -2.0, 0.5, 0.5, title.c_str());
    plschr(kTextHeight, 1);
}

struct Extents {
    double x0, x1;
};

void draw_panel(int index, const Panel& panel, const SweepPlot& plot, Extents xs, bool one_allowed,
                PlotSummary& summary) {
    Range ys;
    std::vector<std::vector<Segment>> curves;
    for (const SweepCurve& c : plot.curves) {
        curves.push_back(segments(c, panel, plot.axis.log));
        for (const Segment& s : curves.back())
            for (const auto& [x, y] : s) ys.add(y);
        if (panel.allowed_line)
            for (const SweepPoint& p : c.points) ys.add(p.allowed_t);
    }
    const Range y = ys.padded();

    double vx0, vx1, vy0, vy1;
    Layout::cell(index, vx0, vx1, vy0, vy1);
    plvpor(vx0, vx1, vy0, vy1);
    plwind(xs.x0, xs.x1, y.lo, y.hi);
    const std::string xopt = plot.axis.log ? "l" : "";
    plcol0(kGrid);
    pllsty(1);
    plbox(("g" + xopt).c_str(), 0, 0, "g", 0, 0);
    plcol0(kInk);
    plbox(("bcnst" + xopt).c_str(), 0, 0, "bcnstv", 0, 0);

    const std::string axis_label =
        without_equals(plot.axis.label) + (plot.axis.unit.empty() ? "" : " " + plot.axis.unit);
    plschr(kHeadingHeight, 1);
    plmtex("t", 0.8, 0.5, 0.5, plain(panel.heading).c_str());
    plschr(kTextHeight, 1);
    plmtex("b", 3.0, 0.5, 0.5, plain(axis_label).c_str());
    plmtex("l", 5.6, 0.5, 0.5, plain(panel.symbol + " " + panel.unit).c_str());

    if (panel.allowed_line) {
        pllsty(kDashed);
        if (one_allowed) {
            const double t = plot.curves.front().points.front().allowed_t;
            const PLFLT lx[2] = {xs.x0, xs.x1}, ly[2] = {t, t};
            plcol0(kInk);
            plline(2, lx, ly);
        } else {
            for (std::size_t i = 0; i < plot.curves.size(); ++i) {
                std::vector<PLFLT> lx, ly;
                for (const SweepPoint& p : plot.curves[i].points) {
                    lx.push_back(plot.axis.log ? std::log10(p.value) : p.value);
                    ly.push_back(p.allowed_t);
                }
                plcol0(curve_colour_index(static_cast<int>(i)));
                plline(static_cast<PLINT>(lx.size()), lx.data(), ly.data());
            }
        }
        pllsty(1);
    }

    int pieces = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        plcol0(curve_colour_index(static_cast<int>(i)));
        pllsty(curve_line_style(static_cast<int>(i)));
        for (const Segment& s : curves[i]) {
            std::vector<PLFLT> sx, sy;
            for (const auto& [x, v] : s) {
                sx.push_back(x);
                sy.push_back(v);
            }
            plline(static_cast<PLINT>(s.size()), sx.data(), sy.data());
            plstring(static_cast<PLINT>(s.size()), sx.data(), sy.data(), kMarker);
            ++pieces;
        }
    }
    pllsty(1);
    if (index == 0) {
        summary.segments = pieces;
        summary.curves = static_cast<int>(
            std::count_if(curves.begin(), curves.end(), [](const auto& c) { return !c.empty(); }));
    }
    ++summary.panels;
}

void draw_legend(int index, const SweepPlot& plot, bool one_allowed, bool any_refused) {
    double vx0, vx1, vy0, vy1;
    Layout::cell(index, vx0, vx1, vy0, vy1);
    plvpor(vx0, vx1, vy0, vy1);
    plwind(0, 1, 0, 1);
    plcol0(kInk);

    std::vector<std::string> texts;
    std::vector<PLINT> opts, text_colours, line_colours, line_styles, symbol_colours,
        symbol_numbers;
    std::vector<PLFLT> line_widths, symbol_scales;
    std::vector<const char*> symbols;
    auto entry = [&](std::string text, PLINT opt, PLINT colour, PLINT style) {
        texts.push_back(plain(text));
        opts.push_back(opt);
        text_colours.push_back(kInk);
        line_colours.push_back(colour);
        line_styles.push_back(style);
        line_widths.push_back(1);
        symbol_colours.push_back(colour);
        symbol_scales.push_back(1);
        symbol_numbers.push_back(1);
        symbols.push_back(kMarker);
    };
    const bool several = plot.curves.size() > 1;
    for (std::size_t i = 0; i < plot.curves.size(); ++i) {
        const int n = static_cast<int>(i);
        entry(several ? plot.curves[i].name : "оптимум", PL_LEGEND_LINE | PL_LEGEND_SYMBOL,
              curve_colour_index(n), curve_line_style(n));
    }
    entry(one_allowed ? "допустимый перегрев" : "допустимый перегрев (штрихи цвета кривой)",
          PL_LEGEND_LINE, kInk, kDashed);
    if (any_refused) entry("разрыв кривой: расчет отклонен", PL_LEGEND_NONE, kInk, 1);

    std::vector<const char*> text_ptrs;
    for (const std::string& t : texts) text_ptrs.push_back(t.c_str());
    const PLINT n = static_cast<PLINT>(texts.size());
    const PLINT columns = n > 14 ? 2 : 1;
    if (several && !plot.legend_title.empty()) {
        plschr(kHeadingHeight, 1);
        plmtex("t", 0.8, 0.0, 0.0, plain(without_equals(plot.legend_title)).c_str());
        plschr(kTextHeight, 1);
    }
    PLFLT width, height;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_LEFT | PL_POSITION_INSIDE, 0.02, 0.04, 0.12, 0, kInk, 1,
             0, columns, n, opts.data(), 0.8, 1.0, 1.8, 0, text_colours.data(), text_ptrs.data(),
             nullptr, nullptr, nullptr, nullptr, line_colours.data(), line_styles.data(),
             line_widths.data(), symbol_colours.data(), symbol_scales.data(), symbol_numbers.data(),
             symbols.data());
}

// Whether the plotting library has its external-context Cairo driver (a package of its own),
// without which it would end the whole program at its start.
bool has_cairo_driver() {
    std::array<const char*, 128> menus{}, names{};
    const char** m = menus.data();
    const char** d = names.data();
    int n = static_cast<int>(names.size());
    plgDevs(&m, &d, &n);
    for (int i = 0; i < n; ++i)
        if (d[i] && std::string_view(d[i]) == "extcairo") return true;
    return false;
}

Status check(const SweepPlot& plot) {
    bool any = false;
    for (const SweepCurve& c : plot.curves)
        for (const SweepPoint& p : c.points) {
            any = true;
            if (!std::isfinite(p.value))
                return Status::Error("График: значение параметра по оси не является числом.");
            if (plot.axis.log && p.value <= 0)
                return Status::Error(
                    "График: на логарифмической оси все значения параметра должны быть больше "
                    "нуля.");
        }
    if (!any) return Status::Error("График: нет ни одной строки расчета.");
    return Status::Ok();
}

std::mutex plot_lock;

}  // namespace

Status write_sweep_plot(const std::filesystem::path& file, const SweepPlot& plot,
                        PlotSummary* summary) {
    if (Status st = check(plot); !st) return st;

    Extents xs{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    bool any_refused = false, one_allowed = true;
    const double first_allowed = [&] {
        for (const SweepCurve& c : plot.curves)
            if (!c.points.empty()) return c.points.front().allowed_t;
        return 0.0;
    }();
    for (const SweepCurve& c : plot.curves)
        for (const SweepPoint& p : c.points) {
            const double x = plot.axis.log ? std::log10(p.value) : p.value;
            xs.x0 = std::min(xs.x0, x);
            xs.x1 = std::max(xs.x1, x);
            any_refused |= !p.result;
            one_allowed &= p.allowed_t == first_allowed;
        }
    if (xs.x0 == xs.x1) {
        const double d = plot.axis.log ? 0.1 : (xs.x0 == 0 ? 1 : std::abs(xs.x0) * 0.05);
        xs.x0 -= d;
        xs.x1 += d;
    }

    PlotSummary drawn;
    const std::lock_guard<std::mutex> lock(plot_lock);
    if (!has_cairo_driver())
        return Status::Error(
            "Графики не построить: у библиотеки PLplot нет драйвера Cairo "
            "(пакет plplot-driver-cairo).");
    std::string aborted;
    Status st = write_picture(file, kPageWidth, kPageHeight, [&](cairo_t* cr) {
        abort_messages = &aborted;
        plsabort(on_plot_abort);
        {
            const PlotStream stream(cr);
            draw_heading(plot);
            const std::vector<Panel> ps = panels(plot.criterion);
            for (std::size_t i = 0; i < ps.size(); ++i)
                draw_panel(static_cast<int>(i), ps[i], plot, xs, one_allowed, drawn);
            draw_legend(static_cast<int>(ps.size()), plot, one_allowed, any_refused);
        }
        plsabort(nullptr);
        abort_messages = nullptr;
        if (!aborted.empty())
            return Status::Error("Не удалось построить график " + ("«" + file.string() + "»") +
                                 ": " + aborted + ".");
        return Status::Ok();
    });
    if (st && summary) {
        for (std::size_t i = 0; i < plot.curves.size(); ++i)
            drawn.colours.push_back(curve_colour(static_cast<int>(i)));
        *summary = drawn;
    }
    return st;
}

}  // namespace trafo::pictures
