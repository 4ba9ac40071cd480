// Rendering of the drawing with Cairo: an A4 landscape sheet in millimetres, two views of the
// core and windings at a standard scale, their dimensions, a table of all sizes and a title block.
// Every size drawn or written comes from the drawing's list of named lengths; every word is a
// message, in the language of messages. An SVG keeps its texts as text (<text> elements), a PDF
// has the title block's title as its title.
#include "tools/pictures/drawing.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>

#include "base/i18n.h"
#include "picture_file.h"
#include "run/texts.h"

namespace trafo::pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kSheetWidth = 297, kSheetHeight = 210;  // mm
constexpr double kMargin = 10;
constexpr double kThick = 0.5, kThin = 0.18;
constexpr double kDimText = 3.0, kSmallText = 2.6;
constexpr double kArrow = 2.5;
constexpr double kLevel = 7;       // spacing of dimension lines away from a view
constexpr double kFirstLevel = 8;  // the first dimension line's distance from the view
constexpr double kViewTitle = 9;   // room above a view for its name
constexpr double kCutMark = 8;     // room beside a view for the ends of a cutting plane
const char* const kFont = "DejaVu Sans";

struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kCoreFill{0.86, 0.86, 0.86};
constexpr Rgb kWinding1{0.92, 0.60, 0.33};
constexpr Rgb kWinding2{0.98, 0.85, 0.55};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kWarning{0.75, 0, 0};

void colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

std::string number(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
std::string mm_text(double mm) { return number(mm, mm >= 100 ? 1 : 2); }

// ---- Text -----------------------------------------------------------------------------------

void font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

// The texts of an SVG, gathered as <text> elements while the sheet is drawn and put over it at
// the end: Cairo's SVG surface would write each letter as a path. Held by the page's context.
struct SvgTexts {
    std::string elements;
};
const cairo_user_data_key_t kSvgTextsKey{};

std::string svg_number(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// The text as an SVG element in the page's coordinates: the context's transformation and the
// font, size and colour in force.
std::string svg_text(cairo_t* cr, double x, double y, const std::string& s, double align) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_matrix_t f;
    cairo_get_font_matrix(cr, &f);
    const bool bold =
        cairo_toy_font_face_get_weight(cairo_get_font_face(cr)) == CAIRO_FONT_WEIGHT_BOLD;
    double r = 0, g = 0, b = 0, a = 1;
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    const auto byte = [](double c) { return std::to_string(std::lround(c * 255)); };
    std::string e = "<text transform=\"matrix(" + svg_number(m.xx) + " " + svg_number(m.yx) + " " +
                    svg_number(m.xy) + " " + svg_number(m.yy) + " " + svg_number(m.x0) + " " +
                    svg_number(m.y0) + ")\" x=\"" + svg_number(x) + "\" y=\"" + svg_number(y) +
                    "\" font-family=\"" + kFont + ", sans-serif\" font-size=\"" + svg_number(f.yy) +
                    "\"";
    if (bold) e += " font-weight=\"bold\"";
    if (align == 0.5) e += " text-anchor=\"middle\"";
    if (align == 1) e += " text-anchor=\"end\"";
    e += " fill=\"rgb(" + byte(r) + "," + byte(g) + "," + byte(b) + ")\">" + xml_text(s) +
         "</text>\n";
    return e;
}

// Text on the baseline y; align 0 puts its start at x, 0.5 its middle, 1 its end.
void text(cairo_t* cr, double x, double y, const std::string& s, double align = 0) {
    if (auto* svg = static_cast<SvgTexts*>(cairo_get_user_data(cr, &kSvgTextsKey))) {
        if (!s.empty()) svg->elements += svg_text(cr, x, y, s, align);
        return;
    }
    cairo_move_to(cr, x - align * text_width(cr, s), y);
    cairo_show_text(cr, s.c_str());
    cairo_new_path(cr);
}

// ---- Lines ----------------------------------------------------------------------------------

void pen(cairo_t* cr, double width, Rgb c = kInk) {
    cairo_set_line_width(cr, width);
    cairo_set_dash(cr, nullptr, 0, 0);
    colour(cr, c);
}
void dashed(cairo_t* cr) {
    const double d[] = {2.0, 1.0};
    cairo_set_dash(cr, d, 2, 0);
}
void dash_dotted(cairo_t* cr) {
    const double d[] = {6.0, 1.0, 0.6, 1.0};
    cairo_set_dash(cr, d, 4, 0);
}
void segment(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

// ---- Model space ----------------------------------------------------------------------------

// A view: where the model's origin stands on the sheet and how many sheet mm one model mm takes.
// Model coordinates have y upwards; `mirror` draws the model reflected about its vertical axis.
struct View {
    double cx, cy, k;
    double X(double x) const { return cx + k * x; }
    double Y(double y) const { return cy - k * y; }
};

using PathFn = std::function<void(cairo_t*)>;

// Builds a path given in model coordinates; the path stays in sheet coordinates afterwards, so
// line widths and dashes are set in sheet millimetres.
void model_path(cairo_t* cr, const View& v, const PathFn& path, bool mirror = false) {
    cairo_save(cr);
    cairo_translate(cr, v.cx, v.cy);
    cairo_scale(cr, mirror ? -v.k : v.k, -v.k);
    path(cr);
    cairo_restore(cr);
}

void rect_path(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// The rectangle [x0, x1] × [y0, y1] grown by dl on its left and dr on its right, and on top and
// bottom by the same amounts at the two ends: corners round about the rectangle's corners.
void grown_path(cairo_t* cr, double x0, double y0, double x1, double y1, double dl, double dr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x1 + dr, y0);
    cairo_line_to(cr, x1 + dr, y1);
    cairo_arc(cr, x1, y1, dr, 0, kPi / 2);
    cairo_line_to(cr, x0, y1 + dl);
    cairo_arc(cr, x0, y1, dl, kPi / 2, kPi);
    cairo_line_to(cr, x0 - dl, y0);
    cairo_arc(cr, x0, y0, dl, kPi, 3 * kPi / 2);
    cairo_line_to(cr, x1, y0 - dr);
    cairo_arc(cr, x1, y0, dr, 3 * kPi / 2, 2 * kPi);
    cairo_close_path(cr);
}

// The rectangle [x0, x1] × [y0, y1] with its corners rounded at radius r.
void rounded_rect_path(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
    cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The radius of the shell core's four rounded outer corners, for a centre limb am wide. The
// model's core volume is am²·bm·(2.2·Z + 2·X + π/2): its limbs (with 10 % on their height), its
// yokes over the two windows, and π/2 for what is left, where square corners would give 2.
// Rounding the four outer corners at r takes (4 − π)·r² away, (2 − π/2)·am² for r = am/√2.
double shell_corner_radius(double am) { return am / std::sqrt(2.0); }

void fill(cairo_t* cr, const View& v, const PathFn& path, Rgb c, bool mirror = false) {
    model_path(cr, v, path, mirror);
    colour(cr, c);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void outline(cairo_t* cr, const View& v, const PathFn& path, double width, bool mirror = false) {
    model_path(cr, v, path, mirror);
    pen(cr, width);
    cairo_stroke(cr);
}

// A cut through steel: light fill under thin lines at 45 degrees (rising or falling).
void hatched(cairo_t* cr, const View& v, const PathFn& path, bool rising, bool mirror = false) {
    fill(cr, v, path, kCoreFill, mirror);
    cairo_save(cr);
    model_path(cr, v, path, mirror);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    pen(cr, kThin);
    const double step = 1.6, h = y1 - y0;
    for (double x = x0 - h; x <= x1 + h; x += step)
        rising ? segment(cr, x, y1, x + h, y0) : segment(cr, x, y0, x + h, y1);
    cairo_restore(cr);
    outline(cr, v, path, kThick, mirror);
}

// ---- Dimensions -----------------------------------------------------------------------------

void arrow(cairo_t* cr, double tip, double y, double dir) {
    cairo_move_to(cr, tip, y);
    cairo_line_to(cr, tip - dir * kArrow, y - 0.55);
    cairo_line_to(cr, tip - dir * kArrow, y + 0.55);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A horizontal dimension of the span x1 < x2 on the line at height y; the extension lines start at
// the features at heights y1 (at x1) and y2 (at x2). When text and arrows do not fit between the
// extension lines, the arrows point in from outside and the text stands beyond the end on `side`
// (-1 left, +1 right). The text reads above the line.
void dimension_h(cairo_t* cr, double x1, double x2, double y1, double y2, double y,
                 const std::string& label, int side = 1) {
    pen(cr, kThin);
    for (auto [x, yf] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        const double dir = y > yf ? 1 : -1;
        if (std::abs(y - yf) > 1) segment(cr, x, yf + dir * 0.8, x, y + dir * 1.5);
    }
    font(cr, kDimText);
    const double tw = text_width(cr, label), span = x2 - x1;
    if (span >= 2 * kArrow + 1) {
        segment(cr, x1, y, x2, y);
        arrow(cr, x1, y, -1);
        arrow(cr, x2, y, 1);
    } else {
        segment(cr, x1 - kArrow - 2, y, x2 + kArrow + 2, y);
        arrow(cr, x1, y, 1);
        arrow(cr, x2, y, -1);
    }
    if (tw + 2 <= span) {
        text(cr, (x1 + x2) / 2, y - 0.9, label, 0.5);
    } else if (side > 0) {
        const double start = x2 + kArrow + 2.5;
        segment(cr, x2, y, start + tw + 0.5, y);
        text(cr, start, y - 0.9, label);
    } else {
        const double end = x1 - kArrow - 2.5;
        segment(cr, end - tw - 0.5, y, x1, y);
        text(cr, end, y - 0.9, label, 1);
    }
}

// The same, vertical: the span y1 < y2 (sheet coordinates, downwards) on the line at x, extension
// lines from features at x1 (at y1) and x2 (at y2); the text reads upwards, left of the line.
void dimension_v(cairo_t* cr, double y1, double y2, double x1, double x2, double x,
                 const std::string& label, int side = 1) {
    cairo_save(cr);
    cairo_rotate(cr, -kPi / 2);  // (u, v) of the horizontal case is the sheet's (-y, x)
    dimension_h(cr, -y2, -y1, x2, x1, x, label, side);
    cairo_restore(cr);
}

// A diameter shown on a half section: from the axis at x_axis, where the line stops just past it,
// to the feature at x (extension line from y_feature), one arrow, text over the line's middle.
void dimension_half(cairo_t* cr, double x_axis, double x, double y_feature, double y,
                    const std::string& label) {
    pen(cr, kThin);
    const double dir = y > y_feature ? 1 : -1;
    segment(cr, x, y_feature + dir * 0.8, x, y + dir * 1.5);
    const double side = x > x_axis ? 1 : -1;
    segment(cr, x_axis - side * 3, y, x, y);
    arrow(cr, x, y, side);
    font(cr, kDimText);
    text(cr, (x_axis + x) / 2, y - 0.9, label, 0.5);
}

// A leader from a point of the drawing to a short label.
void leader(cairo_t* cr, double px, double py, double lx, double ly, const std::string& label) {
    pen(cr, kThin);
    segment(cr, px, py, lx, ly);
    cairo_arc(cr, px, py, 0.45, 0, 2 * kPi);
    cairo_fill(cr);
    font(cr, kDimText);
    text(cr, lx - 0.8, ly + 1.1, label, 1);
}

// The ends of a cutting plane through y = 0 of a view, from x0 to x1 (sheet), marked with `name`.
void cutting_plane(cairo_t* cr, double x0, double x1, double y, const std::string& name) {
    pen(cr, kThick * 1.6);
    segment(cr, x0 - 7, y, x0 - 2, y);
    segment(cr, x1 + 2, y, x1 + 7, y);
    font(cr, kDimText + 0.5);
    text(cr, x0 - 4.5, y - 1.5, name, 0.5);
    text(cr, x1 + 4.5, y - 1.5, name, 0.5);
}

void centre_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    pen(cr, kThin);
    dash_dotted(cr);
    segment(cr, x0, y0, x1, y1);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// ---- Layout ---------------------------------------------------------------------------------

// A view's extent in model mm and the room its dimensions take around it on the sheet.
struct ViewSpec {
    double x0, x1, y0, y1;
    double left, right, top, bottom;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};

struct Box {
    double x0, y0, x1, y1;
};

// Standard scales, largest first.
struct Scale {
    double k;
    const char* text;
};
constexpr Scale kScales[] = {{100, "100:1"},       {50, "50:1"},          {40, "40:1"},
                             {20, "20:1"},         {10, "10:1"},          {5, "5:1"},
                             {4, "4:1"},           {2.5, "2.5:1"},        {2, "2:1"},
                             {1, "1:1"},           {1 / 2.0, "1:2"},      {1 / 2.5, "1:2.5"},
                             {1 / 4.0, "1:4"},     {1 / 5.0, "1:5"},      {1 / 10.0, "1:10"},
                             {1 / 20.0, "1:20"},   {1 / 25.0, "1:25"},    {1 / 40.0, "1:40"},
                             {1 / 50.0, "1:50"},   {1 / 100.0, "1:100"},  {1 / 200.0, "1:200"},
                             {1 / 500.0, "1:500"}, {1 / 1000.0, "1:1000"}};

// ---- The two core types ---------------------------------------------------------------------

struct Sizes {
    const DrawingDimensions& d;
    const trafo::Windings* windings = nullptr;  // with windings of given voltages
    double operator()(const char* name) const { return *d.mm(name); }
    std::string text(const char* name) const { return mm_text(*d.mm(name)); }
};

// The letter that names the section and its cutting plane.
std::string section_letter() { return base::tr("A"); }

void view_title(cairo_t* cr, double x, double y, const std::string& s) {
    colour(cr, kInk);
    font(cr, kDimText + 1);
    text(cr, x, y, s, 0.5);
}

// Where the shell-type windings lie across the window, from the centre limb's face: without
// windings of given voltages they fill it in the shares of their volumes; with them each is the
// build of its layers, the first on the bobbin's wall, the insulation between the two, both
// between the bobbin's flanges.
struct ShellWindings {
    double wall = 0, inner1 = 0, outer1 = 0, inner2 = 0, outer2 = 0;  // distances from the limb
    double flange = 0;
};

ShellWindings shell_windings(const Sizes& m) {
    ShellWindings p;
    p.outer1 = m("b1");
    p.inner2 = p.outer1;
    p.outer2 = m("cok");
    if (const trafo::Windings* w = m.windings) {
        p.wall = p.flange = w->options.bobbin_mm;
        p.inner1 = p.wall;
        p.outer1 = p.inner1 + w->first.build_mm;
        p.inner2 = p.outer1 + w->options.winding_insulation_mm;
        p.outer2 = p.inner2 + w->second.build_mm;
    }
    return p;
}

std::array<ViewSpec, 2> shell_views(const Sizes& m) {
    const double a = m("A") / 2, h = m("H") / 2,
                 coil = m("bm") / 2 + std::max(m("cok"), shell_windings(m).outer2);
    return {{{-a, a, -h, h, 14, kCutMark + 9 + 2 * kLevel, 9 + 2 * kLevel, 9 + 2 * kLevel},
             {-a, a, -coil, coil, 6, 9 + kLevel, 6, 6}}};
}

void draw_shell(cairo_t* cr, const Sizes& m, const View& f, const View& s) {
    // The windings' builds across the window are b1 and b2; c1 and c2, the parts the mean turn
    // lengths are taken from, are only listed.
    const double am = m("am"), bm = m("bm"), cok = m("cok"), hok = m("hok"), A = m("A"), H = m("H");
    const double a = am / 2, w0 = a, w1 = a + cok;  // the right window, along x
    const ShellWindings p = shell_windings(m);
    const double u0 = w0 + p.inner1, u1 = w0 + p.outer1, u2 = w0 + p.inner2,
                 u3 = m.windings ? w0 + p.outer2 : w1, half = hok / 2 - p.flange;

    // Front view: one shell core, the centre limb am and the outer limbs and yokes am/2 round the
    // two windows cok × hok, its four outer corners rounded as the model's core volume has them;
    // the windings in the windows, the first next to the centre limb.
    const PathFn core = [&](cairo_t* c) {
        rounded_rect_path(c, -A / 2, -H / 2, A / 2, H / 2, shell_corner_radius(am));
        rect_path(c, -w1, -hok / 2, -w0, hok / 2);
        rect_path(c, w0, -hok / 2, w1, hok / 2);
    };
    const PathFn winding1 = [&](cairo_t* c) { rect_path(c, u0, -half, u1, half); };
    const PathFn winding2 = [&](cairo_t* c) { rect_path(c, u2, -half, u3, half); };
    fill(cr, f, core, kCoreFill);
    for (bool mirror : {false, true}) {
        fill(cr, f, winding1, kWinding1, mirror);
        fill(cr, f, winding2, kWinding2, mirror);
        outline(cr, f, winding1, kThin, mirror);
        outline(cr, f, winding2, kThin, mirror);
    }
    outline(cr, f, core, kThick);
    centre_line(cr, f.X(0), f.Y(H / 2) - 3, f.X(0), f.Y(-H / 2) + 3);
    cutting_plane(cr, f.X(-A / 2), f.X(A / 2), f.Y(0), section_letter());
    leader(cr, f.X(-(u0 + u1) / 2), f.Y(hok / 4), f.X(-A / 2) - 2, f.Y(H / 2) - 4, "1");
    leader(cr, f.X(-(u2 + u3) / 2), f.Y(hok / 4) + 3, f.X(-A / 2) - 6, f.Y(H / 2) + 1, "2");

    const double below = f.Y(-H / 2) + kFirstLevel, above = f.Y(H / 2) - kFirstLevel,
                 right = f.X(A / 2) + kCutMark + kFirstLevel;
    dimension_h(cr, f.X(-a), f.X(a), f.Y(-hok / 2), f.Y(-hok / 2), below, m.text("am"));
    dimension_h(cr, f.X(-A / 2), f.X(A / 2), f.Y(-hok / 2), f.Y(-hok / 2), below + kLevel,
                m.text("A"));
    dimension_h(cr, f.X(u0), f.X(u1), f.Y(half), f.Y(hok / 2), above, m.text("b1"), -1);
    dimension_h(cr, f.X(u2), f.X(u3), f.Y(half), f.Y(hok / 2), above, m.text("b2"));
    dimension_h(cr, f.X(w0), f.X(w1), f.Y(hok / 2), f.Y(hok / 2), above - kLevel, m.text("cok"));
    dimension_v(cr, f.Y(hok / 2), f.Y(-hok / 2), f.X(w1), f.X(w1), right, m.text("hok"));
    dimension_v(cr, f.Y(H / 2), f.Y(-H / 2), f.X(w1), f.X(w1), right + kLevel, m.text("H"));

    // Section А–А through the middle of the windows, seen from above: the limbs cut across, the
    // coil around the centre limb, the first winding inside.
    const auto grown = [&](double d) {
        return PathFn([&, d](cairo_t* c) { grown_path(c, -a, -bm / 2, a, bm / 2, d, d); });
    };
    const PathFn coil2 = grown(p.outer2), coil1 = grown(p.outer1);
    fill(cr, s, coil2, kWinding2);
    outline(cr, s, coil2, kThick);
    if (m.windings) fill(cr, s, grown(p.inner2), kWhite);  // the insulation between them
    fill(cr, s, coil1, kWinding1);
    outline(cr, s, coil1, kThin);
    if (m.windings) {  // the bobbin's wall
        fill(cr, s, grown(p.inner1), kWhite);
        outline(cr, s, grown(p.inner1), kThin);
    }
    for (bool mirror : {false, true}) {
        const PathFn inner = [&](cairo_t* c) { rect_path(c, 0, -bm / 2, a, bm / 2); };
        const PathFn outer = [&](cairo_t* c) { rect_path(c, w1, -bm / 2, A / 2, bm / 2); };
        hatched(cr, s, inner, !mirror, mirror);
        hatched(cr, s, outer, !mirror, mirror);
    }
    const double coil = bm / 2 + std::max(cok, p.outer2);
    centre_line(cr, s.X(0), s.Y(coil) - 3, s.X(0), s.Y(-coil) + 3);
    centre_line(cr, s.X(-A / 2) - 3, s.Y(0), s.X(A / 2) + 3, s.Y(0));
    dimension_v(cr, s.Y(bm / 2), s.Y(-bm / 2), s.X(A / 2), s.X(A / 2), s.X(A / 2) + kFirstLevel,
                m.text("bm"));
}

// Both windings' builds round the ring, in the hole and outside: with windings of given voltages
// the insulation between them included.
std::array<double, 2> ring_builds(const Sizes& m) {
    if (m.windings) return {m("r1") - m("rt"), m("rr3") - m("rr1")};
    return {m("c1b") + m("c2b"), m("c1h") + m("c2h")};
}

std::array<ViewSpec, 2> toroidal_views(const Sizes& m) {
    const double r = m("rr3"), top = m("bm") / 2 + std::max(ring_builds(m)[0], ring_builds(m)[1]);
    return {{{-r, r, -r, r, kCutMark + 2, kCutMark + 2, 6, 4 + 2 * kLevel},
             {0, r, -top, top, 14, 9 + kLevel, 9 + 3 * kLevel, 9 + 2 * kLevel}}};
}

void draw_toroidal(cairo_t* cr, const Sizes& m, const View& f, const View& s) {
    const double bm = m("bm"), r1 = m("r1"), rr1 = m("rr1"), r2 = m("r2"), rt = m("rt"),
                 rr2 = m("rr2"), rr3 = m("rr3"), c1b = m("c1b"), c2b = m("c2b"), c1h = m("c1h");

    // View along the axis: the second winding covers the ring; the first winding's and the
    // core's edges lie under it.
    const auto circle = [&](double r) {
        return PathFn([r](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, 0, 0, r, 0, 2 * kPi);
        });
    };
    const PathFn wound = [&](cairo_t* c) {
        circle(rr3)(c);
        circle(rt)(c);
    };
    fill(cr, f, wound, kWinding2);
    for (double r : {r2, rr2, r1, rr1}) {
        model_path(cr, f, circle(r));
        pen(cr, kThin);
        dashed(cr);
        cairo_stroke(cr);
    }
    outline(cr, f, wound, kThick);
    centre_line(cr, f.X(-rr3) - 3, f.Y(0), f.X(rr3) + 3, f.Y(0));
    centre_line(cr, f.X(0), f.Y(rr3) + 3, f.X(0), f.Y(-rr3) - 3);
    cutting_plane(cr, f.X(-rr3), f.X(rr3), f.Y(0), section_letter());
    const double below = f.Y(-rr3) + kFirstLevel - 4;
    dimension_h(cr, f.X(-rt), f.X(rt), f.Y(0), f.Y(0), below, "Ø" + m.text("d"));
    dimension_h(cr, f.X(-rr3), f.X(rr3), f.Y(0), f.Y(0), below + kLevel, "Ø" + m.text("Dw"));

    // Half of section А–А through the axis: the ring's cross-section am × bm, each winding round
    // it, thicker in the hole than outside, its faces joining the two builds.
    const std::array<double, 2> builds = ring_builds(m);
    const double ib = builds[0], ob = builds[1];
    const PathFn coil2 = [&](cairo_t* c) { grown_path(c, r1, -bm / 2, rr1, bm / 2, ib, ob); };
    const PathFn coil1 = [&](cairo_t* c) { grown_path(c, r1, -bm / 2, rr1, bm / 2, c1b, c1h); };
    const PathFn ring = [&](cairo_t* c) { rect_path(c, r1, -bm / 2, rr1, bm / 2); };
    fill(cr, s, coil2, kWinding2);
    outline(cr, s, coil2, kThick);
    fill(cr, s, coil1, kWinding1);
    outline(cr, s, coil1, kThin);
    hatched(cr, s, ring, true);
    const double top = bm / 2 + std::max(ib, ob);
    centre_line(cr, s.X(0), s.Y(top) - 3 * kLevel - 6, s.X(0), s.Y(-top) + 3);
    leader(cr, s.X(r1 - c1b / 2), s.Y(bm / 4), s.X(rt) - 5, s.Y(bm / 4) - 3, "1");
    leader(cr, s.X(rt + c2b / 2), s.Y(-bm / 4), s.X(rt) - 5, s.Y(-bm / 4) + 3, "2");

    const double up = s.Y(top) - kFirstLevel, down = s.Y(-top) + kFirstLevel,
                 right = s.X(rr3) + kFirstLevel;
    const double yt = s.Y(bm / 2), yb = s.Y(-bm / 2);
    dimension_h(cr, s.X(r1), s.X(rr1), yt, yt, up, m.text("am"));
    dimension_half(cr, s.X(0), s.X(r1), yt, up - kLevel, "Ø" + m.text("cok"));
    dimension_half(cr, s.X(0), s.X(rr1), yt, up - 2 * kLevel, "Ø" + m.text("D"));
    dimension_v(cr, yt, yb, s.X(rr1), s.X(rr1), right, m.text("bm"));
    dimension_h(cr, s.X(rt), s.X(r2), yb, yb, down, m.text("c2b"), -1);
    dimension_h(cr, s.X(r2), s.X(r1), yb, yb, down + kLevel, m.text("c1b"), -1);
    dimension_h(cr, s.X(rr1), s.X(rr2), yb, yb, down, m.text("c1h"), 1);
    dimension_h(cr, s.X(rr2), s.X(rr3), yb, yb, down + kLevel, m.text("c2h"), 1);
}

// ---- Sheet ----------------------------------------------------------------------------------

const char* const kShellNames[] = {"am", "bm", "cok", "hok", "b1", "b2", "c1", "c2", "A", "H"};
const char* const kToroidalNames[] = {"am",  "bm",  "cok", "D",   "r1",  "rr1", "r2", "rt",
                                      "rr2", "rr3", "c1b", "c2b", "c1h", "c2h", "d",  "Dw"};

Status check(const DrawingDimensions& d) {
    if (d.core > 1) return Status::Error(base::tr("Drawing: unknown core type."));
    auto need = [&](const auto& names) {
        for (const char* n : names)
            if (!d.mm(n))
                return Status::Error(
                    base::format(base::tr("Drawing: no size {1}."), {in_quotes(n)}));
        return Status::Ok();
    };
    if (Status st = d.core == 0 ? need(kShellNames) : need(kToroidalNames); !st) return st;
    for (const NamedLength& l : d.lengths)
        if (!std::isfinite(l.mm) || l.mm <= 0)
            return Status::Error(
                base::format(base::tr("Drawing: the size {1} = {2} mm, but it must be a positive "
                                      "number."),
                             {in_quotes(l.name), number(l.mm, 3)}));
    return Status::Ok();
}

constexpr double kTitleWidth = 120, kRow = 4.2, kTitleHead = 7.5;

double title_height(const TitleBlock& t) {
    return kTitleHead + kRow * static_cast<double>(t.rows.size() + 2);
}

// The title block's title, centred in its head: smaller where it would not fit the block's width
// (a rated core's name or dimensions make it long), and cut short with "…" where even the least
// size is too large.
void title_text(cairo_t* cr, Box b, std::string title) {
    constexpr double kSize = 4, kLeast = 2.4, kInset = 1.5;
    const double room = b.x1 - b.x0 - 2 * kInset;
    font(cr, kSize, true);
    if (const double w = text_width(cr, title); w > room)
        font(cr, std::max(kLeast, kSize * room / w), true);
    if (text_width(cr, title) > room) {
        // One character at a time: its continuation bytes, then the byte that starts it.
        while (!title.empty() && text_width(cr, title + "\u2026") > room) {
            unsigned char last = 0;
            do {
                last = static_cast<unsigned char>(title.back());
                title.pop_back();
            } while (!title.empty() && (last & 0xC0) == 0x80);
        }
        title += "\u2026";
    }
    text(cr, (b.x0 + b.x1) / 2, b.y0 + 5.4, title, 0.5);
}

void draw_title_block(cairo_t* cr, const TitleBlock& t, Box b, const char* scale) {
    pen(cr, kThick);
    rect_path(cr, b.x0, b.y0, b.x1, b.y1);
    cairo_stroke(cr);
    colour(cr, kInk);
    title_text(cr, b, t.title);
    std::vector<TitleRow> rows = t.rows;
    rows.push_back({base::tr("Scale"), scale, ""});
    rows.push_back({base::tr("Sizes"), base::tr("in millimetres"), ""});
    const double label_x = b.x0 + 1.5, value_x = b.x0 + 78, unit_x = b.x1 - 1.5;
    double y = b.y0 + kTitleHead;
    for (const TitleRow& r : rows) {
        pen(cr, kThin);
        segment(cr, b.x0, y, b.x1, y);
        if (r.warning && r.value.empty()) {
            colour(cr, kWarning);
            font(cr, 2.7, true);
            text(cr, label_x, y + 3.0, r.label);
            y += kRow;
            continue;
        }
        segment(cr, value_x - 1.5, y, value_x - 1.5, y + kRow);
        colour(cr, r.warning ? kWarning : kInk);
        font(cr, 2.7);
        text(cr, label_x, y + 3.0, r.label);
        font(cr, 2.7, true);
        text(cr, value_x, y + 3.0, r.value);
        font(cr, 2.7);
        text(cr, unit_x, y + 3.0, r.unit, 1);
        y += kRow;
    }
}

void swatch(cairo_t* cr, double x, double y, Rgb c, bool hatch) {
    constexpr double w = 6, h = 3.5;
    rect_path(cr, x, y, x + w, y + h);
    colour(cr, c);
    cairo_fill(cr);
    if (hatch) {
        cairo_save(cr);
        rect_path(cr, x, y, x + w, y + h);
        cairo_clip(cr);
        pen(cr, kThin);
        for (double u = x - h; u < x + w; u += 1.6) segment(cr, u, y + h, u + h, y);
        cairo_restore(cr);
    }
    rect_path(cr, x, y, x + w, y + h);
    pen(cr, kThin);
    cairo_stroke(cr);
}

// A winding's entry in the legend: with windings of given voltages, its turns, wire and layers.
std::string winding_name(int k, const trafo::Winding* w) {
    if (!w) return base::format(base::tr("winding {1}"), {std::to_string(k)});
    return base::format(base::trn("winding {1}: {2} turn, wire {3}, layers {4}",
                                  "winding {1}: {2} turns, wire {3}, layers {4}",
                                  static_cast<unsigned long>(w->turns)),
                        {std::to_string(k), std::to_string(w->turns), trafo::wire_name(w->wire),
                         std::to_string(w->layers)});
}

void draw_size_table(cairo_t* cr, const Drawing& drawing, Box b) {
    const DrawingDimensions& d = drawing.dimensions;
    colour(cr, kInk);
    font(cr, kSmallText);
    double x = b.x0, y0 = b.y0;
    const std::vector<std::string> names = legend(drawing);
    const Rgb colours[] = {kCoreFill, kWinding1, kWinding2};
    for (int i = 0; i < 3; ++i) {
        const double width = 7.5 + text_width(cr, names[i]);
        if (x > b.x0 && x + width > b.x1) {  // on to the next line
            x = b.x0;
            y0 += 4.5;
        }
        swatch(cr, x, y0, colours[i], i == 0);
        colour(cr, kInk);
        font(cr, kSmallText);
        text(cr, x + 7.5, y0 + 3, names[i]);
        x += width + 6;
    }
    const std::size_t n = d.lengths.size(), per_column = (n + 1) / 2;
    const double column = (b.x1 - b.x0) / 2, top = y0 + 9;
    font(cr, kSmallText, true);
    text(cr, b.x0, top - 1, base::tr("Sizes, mm"));
    for (std::size_t i = 0; i < n; ++i) {
        const NamedLength& l = d.lengths[i];
        const double cx = b.x0 + column * static_cast<double>(i / per_column);
        const double y = top + 4.2 * static_cast<double>(i % per_column + 1);
        colour(cr, kInk);
        font(cr, kSmallText, true);
        text(cr, cx, y, l.name);
        font(cr, kSmallText);
        text(cr, cx + 21, y, mm_text(l.mm), 1);
        text(cr, cx + 23, y, typeset(base::tr(l.meaning)));
    }
}

}  // namespace

std::vector<std::string> legend(const Drawing& drawing) {
    const auto& w = drawing.windings;
    // The shell core's outline has the volume the model counts (shell_corner_radius).
    return {drawing.dimensions.core == 0
                ? typeset(base::tr("core (in section): one shell core, outer corners r = 0.707*am "
                                   "as in the model's volume"))
                : base::tr("core (in section)"),
            winding_name(1, w ? &w->first : nullptr), winding_name(2, w ? &w->second : nullptr)};
}

Status write_drawing(const std::filesystem::path& file, const Drawing& drawing) {
    const DrawingDimensions& d = drawing.dimensions;
    if (Status st = check(d); !st) return st;
    const Sizes sizes{d, drawing.windings ? &*drawing.windings : nullptr};

    const double tb = title_height(drawing.title);
    const Box frame{kMargin, kMargin, kSheetWidth - kMargin, kSheetHeight - kMargin};
    const Box title{frame.x1 - kTitleWidth, frame.y1 - tb, frame.x1, frame.y1};
    const Box table{frame.x0 + 3, title.y0 + 2, title.x0 - 4, frame.y1 - 2};
    const Box area{frame.x0 + 4, frame.y0 + 2, frame.x1 - 4, title.y0 - 4};

    const std::array<ViewSpec, 2> views = d.core == 0 ? shell_views(sizes) : toroidal_views(sizes);
    const double column = (area.x1 - area.x0) / 2, height = area.y1 - area.y0;
    // Each view at the largest standard scale at which it fits its half of the sheet.
    std::array<const Scale*, 2> scales{};
    std::array<View, 2> placed;
    for (int i = 0; i < 2; ++i) {
        const ViewSpec& v = views[i];
        const double room_w = column - v.left - v.right,
                     room_h = height - kViewTitle - v.top - v.bottom;
        const double kmax = std::min(room_w / v.w(), room_h / v.h());
        for (const Scale& sc : kScales)
            if (sc.k <= kmax) {
                scales[i] = &sc;
                break;
            }
        if (!scales[i])
            return Status::Error(base::tr(
                "Drawing: the optimum's sizes do not fit on the sheet even at the scale 1:1000."));
        const double k = scales[i]->k;
        const double x0 = area.x0 + column * i, y0 = area.y0 + kViewTitle;
        placed[i] = {x0 + v.left + room_w / 2 - k * (v.x0 + v.x1) / 2,
                     y0 + v.top + room_h / 2 + k * (v.y0 + v.y1) / 2, k};
    }
    // The sheet's scale is the front view's; a view drawn at another one names it in its title.
    const auto title_of = [&](int i) {
        std::string t = i == 0 ? base::tr("Front view") : section_letter() + "–" + section_letter();
        if (scales[i] != scales[0]) t += std::string(" (") + scales[i]->text + ")";
        return t;
    };

    const auto sheet = [&](cairo_t* cr) {
        set_pdf_title(cr, drawing.title.title);
        cairo_scale(cr, kPointsPerMm, kPointsPerMm);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        pen(cr, kThick);
        rect_path(cr, frame.x0, frame.y0, frame.x1, frame.y1);
        cairo_stroke(cr);
        for (int i = 0; i < 2; ++i) {
            const ViewSpec& v = views[i];
            const View& p = placed[i];
            view_title(cr, p.X((v.x0 + v.x1) / 2), p.Y(v.y1) - v.top - 2, title_of(i));
        }
        if (d.core == 0)
            draw_shell(cr, sizes, placed[0], placed[1]);
        else
            draw_toroidal(cr, sizes, placed[0], placed[1]);
        draw_size_table(cr, drawing, table);
        draw_title_block(cr, drawing.title, title, scales[0]->text);
        return Status::Ok();
    };
    constexpr double kWidth = kSheetWidth * kPointsPerMm, kHeight = kSheetHeight * kPointsPerMm;
    if (format_of(file) != PictureFormat::svg) return write_picture(file, kWidth, kHeight, sheet);
    return write_made_picture(file, [&](std::string& bytes) {
        SvgTexts texts;
        const auto gathering = [&](cairo_t* cr) {
            cairo_set_user_data(cr, &kSvgTextsKey, &texts, nullptr);
            return sheet(cr);
        };
        if (Status st = draw_svg(file, kWidth, kHeight, gathering, bytes); !st) return st;
        bytes = svg_with_title(svg_with_last(std::move(bytes), "<g>\n" + texts.elements + "</g>\n"),
                               drawing.title.title);
        return Status::Ok();
    });
}

}  // namespace trafo::pictures
