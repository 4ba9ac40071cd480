// The drawing of the optimum: its title block shows the results as the results dialog does;
// sizes it cannot draw are refused without a file.
#include <cairo.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <utility>

#include "picture_checks.h"
#include "run/texts.h"
#include "run/windings.h"
#include "text/utf8.h"

namespace {

using namespace picture_checks;
using trafo::Status;
namespace pictures = trafo::pictures;

// The title block: the options, the rating (with voltages also the windings, the copper fill
// against Ko and whether the layers fit, warned of where they do not) and the results as the
// results dialog gives them, under names without the dialog's "=", in units typeset as the plot's.
// The title as the sheet shows it: the text of the SVG's element that starts as `start` does, and
// its left and right ends in mm, measured in the drawing's font at the element's size.
struct ShownTitle {
    std::string text;
    double left = 0, right = 0;
};
ShownTitle shown_title(const std::string& svg, const std::string& start) {
    ShownTitle t;
    static const std::regex element(
        "<text [^>]* x=\"([-0-9.e]+)\"[^>]* font-size=\"([0-9.e]+)\"[^>]*>([^<]*)</text>");
    for (std::sregex_iterator m(svg.begin(), svg.end(), element), end; m != end; ++m) {
        if ((*m)[3].str().rfind(start, 0) != 0) continue;
        t.text = (*m)[3];
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        // Measured a hundred times as large, where the pixels' hinting does not count.
        cairo_set_font_size(cr, 100 * std::stod((*m)[2]));
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.text.c_str(), &e);
        e.x_advance /= 100;
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        const double centre = std::stod((*m)[1]);
        t.left = centre - e.x_advance / 2;
        t.right = centre + e.x_advance / 2;
    }
    return t;
}

// The optimum's drawing is titled as the optimum; a rated core's names the core, by its name or,
// for one given by its dimensions, by them. A long title is set smaller, and cut short where even
// that does not fit, so that it stays within the title block (the right 120 mm of the frame,
// which ends 10 mm in from the sheet's right edge).
TEST(DrawingTitleBlock, TitlesTheOptimumOrTheCoreRatedWithinTheBlock) {
    EXPECT_EQ(pictures::title_block(calculate_defaults({0, 0, 0})).title,
              "Оптимальный броневой трансформатор");
    const std::string long_name(150, 'W');
    const struct {
        std::uint8_t type;
        const char* dimensions;
        std::string name, title;
        bool cut;
    } cases[] = {
        {0, "a=12,cok=16.8,h=16.8", "",
         "Броневой трансформатор на сердечнике a=12,cok=16.8,h=16.8 мм", false},
        {0, "a=14,cok=19.6,h=19.6,b=50.4", "EI 120", "Броневой трансформатор на сердечнике EI 120",
         false},
        {1, "od=64,id=28,h=27", "", "Тороидальный трансформатор на сердечнике od=64,id=28,h=27 мм",
         false},
        {0, "a=12,cok=16.8,h=16.8", long_name, "Броневой трансформатор на сердечнике " + long_name,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dimensions);
        trafo::CalcControl control;
        control.core.emplace();
        ASSERT_TRUE(trafo::parse_core_dimensions(c.dimensions, c.type, *control.core).ok());
        control.core->name = c.name;
        const trafo::CalcReport report = calculate_defaults({c.type, 0, 0}, control);
        ASSERT_TRUE(report.core.has_value());
        const pictures::Drawing d{report.geometry, pictures::title_block(report)};
        EXPECT_EQ(d.title.title, c.title);
        // Its B and j are the core's working values, not an optimum's.
        std::vector<std::string> names;
        for (const pictures::TitleRow& row : d.title.rows) names.push_back(row.label);
        EXPECT_NE(std::find(names.begin(), names.end(), "Рабочая индукция B"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "Плотность тока j"), names.end());
        for (const std::string& name : names) EXPECT_EQ(name.find("Оптимальн"), std::string::npos);
        ScratchFolder dir;
        ASSERT_TRUE(pictures::write_drawing(dir / "d.svg", d).ok());
        const ShownTitle shown = shown_title(bytes(dir / "d.svg"), c.title.substr(0, 20));
        EXPECT_EQ(shown.text == c.title, !c.cut) << shown.text;
        if (c.cut) {
            EXPECT_EQ(shown.text.substr(shown.text.size() - 3), "\u2026") << shown.text;
        }
        EXPECT_GE(shown.left, 287 - 120) << shown.text;
        EXPECT_LE(shown.right, 287) << shown.text;
    }
}

TEST(DrawingTitleBlock, ShowsTheOptionsTheRatingAndTheResults) {
    struct Case {
        std::uint8_t core, criterion, material;
        std::optional<trafo::Voltages> voltages;
        double ko;  // the window fill factor the windings' fill is held to
    } cases[] = {{0, 0, 0, std::nullopt, 0.25},
                 {1, 1, 1, trafo::Voltages{230, 12}, 0.25},
                 {0, 0, 0, trafo::Voltages{230, 12}, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.core) + (c.voltages ? " with voltages" : ""));
        trafo::CalcReport report = calculate_defaults({c.core, c.criterion, c.material});
        if (c.voltages) {
            trafo::Windings w;
            ASSERT_TRUE(trafo::design_windings(report, *c.voltages, {}, w).ok());
            w.fill_allowed = c.ko;
            w.overfilled = w.fill > c.ko;
            report.windings = w;
        }
        const auto res = [&](int k) { return report.results[k - 1].text; };
        const pictures::TitleBlock b = pictures::title_block(report);
        EXPECT_NE(b.title.find(trafo::kCoreTypeText[c.core]), std::string::npos) << b.title;
        std::vector<std::string> values, units;
        for (const pictures::TitleRow& r : b.rows) {
            values.push_back(r.value);
            units.push_back(r.unit);
            EXPECT_EQ(r.label.find('='), std::string::npos) << r.label;
            EXPECT_FALSE(r.label.empty());
        }
        std::vector<std::string> want = {trafo::kCoreTypeText[c.core],
                                         trafo::kMaterialText[c.material],
                                         trafo::kCriterionText[c.criterion], "1270", "12000"};
        std::vector<std::string> want_units = {"", "", "", "В·А", "Гц"};
        if (c.voltages) {
            const trafo::Windings& w = *report.windings;
            char fill[64];
            std::snprintf(fill, sizeof fill, "%.3f", w.fill);
            for (const std::string& v :
                 {std::string("230 / 12"),
                  std::to_string(w.first.turns) + " / " + std::to_string(w.second.turns),
                  std::string(fill)})
                want.push_back(v);
            std::snprintf(fill, sizeof fill, w.overfilled ? "больше Ko = %.3f" : "при Ko = %.3f",
                          c.ko);
            for (const char* u : {"В", "", static_cast<const char*>(fill)}) want_units.push_back(u);
            // The layers: the margin as the table gives it, and what decides a misfit.
            char margin[64];
            std::snprintf(margin, sizeof margin, "%.3f", std::abs(w.margin_mm));
            want.push_back(margin);
            want_units.push_back(w.fits ? "мм в запасе" : "мм не хватает");
            EXPECT_EQ(b.rows[8].label, !w.fits ? "Слои не помещаются: слишком много витков"
                                       : c.core == 0 ? "Слои помещаются в ширину окна"
                                                     : "Слои помещаются в отверстие");
            EXPECT_EQ(b.rows[8].warning, !w.fits);
        }
        for (int k : {1, 2, 17, 18, 6, 12}) want.push_back(res(k));
        for (const char* u : {"Тл", "А/мм²", "кг", "кг", "град", "%"}) want_units.push_back(u);
        EXPECT_EQ(values, want);
        EXPECT_EQ(units, want_units) << testing::PrintToString(want_units);
        const bool warned = std::any_of(b.rows.begin(), b.rows.end(),
                                        [](const pictures::TitleRow& r) { return r.warning; });
        EXPECT_EQ(warned, c.voltages && !report.windings->fits);
        EXPECT_EQ(b.rows[5 + (c.voltages ? 4 : 0)].label, "Оптимальная рабочая индукция B");
    }
}

TEST(Drawing, SizesItCannotDrawAreRefusedWithoutAFile) {
    const trafo::CalcReport report = calculate_defaults({});
    const pictures::Drawing good{report.geometry, pictures::title_block(report)};
    struct Case {
        const char* name;
        // Makes the single change that the drawing must be refused for.
        std::function<void(pictures::Drawing&)> spoil;
        const char* message_part;
    } cases[] = {
        {"missing_size",
         [](pictures::Drawing& d) { d.dimensions.lengths.erase(d.dimensions.lengths.begin() + 4); },
         "«b1»"},
        {"other_core_type", [](pictures::Drawing& d) { d.dimensions.core = 1; }, "нет размера"},
        {"not_a_number", [](pictures::Drawing& d) { d.dimensions.lengths[1].mm = NAN; }, "«bm»"},
        {"negative", [](pictures::Drawing& d) { d.dimensions.lengths[5].mm = -1; }, "«b2»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils its own copy, so no damage carries over to the next.
        pictures::Drawing d = good;
        c.spoil(d);
        // A new folder for each case; the emptiness check below thus also catches a leftover
        // temporary file.
        ScratchFolder dir;
        const Status st = pictures::write_drawing(dir / "d.pdf", d);
        ASSERT_FALSE(st.ok());
        EXPECT_NE(st.message().find(c.message_part), std::string::npos) << st.message();
        EXPECT_TRUE(dir.names().empty());
    }
    // The unspoiled drawing is accepted, which ties the refusals above to the spoiled sizes.
    ScratchFolder dir;
    EXPECT_TRUE(pictures::write_drawing(dir / "d.pdf", good).ok());
}

TEST(Drawing, WindingsAreDrawnAsTheirLayersWithTurnsWireAndLayersInTheLegend) {
    const trafo::CalcReport report = calculate_defaults({});
    pictures::Drawing d{report.geometry, pictures::title_block(report)};
    const std::string core =
        "магнитопровод (в разрезе): единый броневой, наружные углы r = 0.707·am, как в объеме "
        "модели";
    EXPECT_EQ(pictures::legend(d), (std::vector<std::string>{core, "обмотка 1", "обмотка 2"}));
    trafo::Windings w;
    w.first.turns = 230;
    w.first.wire = {0.63, 1, 0.3117, 0.704, "0.630 mm"};
    w.first.layers = 3;
    w.second.turns = 12;
    w.second.wire = {4.1154, 3, 39.9, 4.206, "AWG 6"};
    w.second.layers = 4;
    d.windings = w;
    EXPECT_EQ(pictures::legend(d),
              (std::vector<std::string>{core, "обмотка 1: 230 вит., провод 0.630 мм, слоев 3",
                                        "обмотка 2: 12 вит., провод 3×AWG 6, слоев 4"}));

    // A calculation's windings on both cores: the builds of their layers are the sizes drawn
    // and dimensioned; the title block says whether they fit as the table does.
    for (std::uint8_t type : {0, 1}) {
        SCOPED_TRACE(int(type));
        trafo::CalcControl control;
        control.voltages = trafo::Voltages{230, 220};
        const trafo::CalcReport r = calculate_defaults({type, 0, 0}, control);
        ASSERT_TRUE(r.windings && r.windings->fits);
        const pictures::Drawing wound{r.geometry, pictures::title_block(r), r.windings};
        ScratchFolder dir;
        ASSERT_TRUE(pictures::write_drawing(dir / "d.svg", wound).ok());
        const std::vector<std::string> words = svg_texts(dir / "d.svg");
        for (const std::string& entry : pictures::legend(wound)) EXPECT_TRUE(has(words, entry));
        for (const pictures::TitleRow& row : wound.title.rows) {
            EXPECT_TRUE(has(words, row.label)) << row.label;
            if (!row.unit.empty()) {
                EXPECT_TRUE(has(words, row.unit)) << row.unit;
            }
        }
        EXPECT_TRUE(has(words, "мм в запасе"));
        EXPECT_FALSE(has(words, "мм не хватает"));
        char b1[32], b2[32];
        std::snprintf(b1, sizeof b1, "%.2f", r.windings->first.build_mm);
        std::snprintf(b2, sizeof b2, "%.2f", r.windings->second.build_mm);
        EXPECT_TRUE(has(words, b1)) << b1;
        EXPECT_TRUE(has(words, b2)) << b2;
        EXPECT_EQ(*r.geometry.mm(type == 0 ? "b1" : "c1b"), r.windings->first.build_mm);
    }
    // 230 V / 12 V on the shell-type core: too many turns for its window, by 2.420 mm.
    trafo::CalcControl control;
    control.voltages = trafo::Voltages{230, 12};
    const trafo::CalcReport r = calculate_defaults({0, 0, 0}, control);
    ASSERT_TRUE(r.windings && !r.windings->fits);
    ScratchFolder dir;
    ASSERT_TRUE(
        pictures::write_drawing(dir / "d.svg", {r.geometry, pictures::title_block(r), r.windings})
            .ok());
    const std::vector<std::string> words = svg_texts(dir / "d.svg");
    for (const char* text : {"Слои не помещаются: слишком много витков", "2.420", "мм не хватает"})
        EXPECT_TRUE(has(words, text)) << text;
    EXPECT_FALSE(has(words, "мм в запасе"));
}

// Each <text> of an SVG of Cairo's page with its place on the page, in points: its x and y
// through its transform.
struct PlacedText {
    std::string text;
    double x, y;
};
// The pattern wants a matrix transform followed directly by x and y, and plain content without
// child elements. Anything else is passed over silently, so callers need to check the count.
std::vector<PlacedText> placed_texts(const std::string& svg) {
    static const std::regex element(
        R"re(<text transform="matrix\(([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+) ([^ )]+)\)" x="([^"]+)" y="([^"]+)"[^>]*>([^<]*)</text>)re");
    std::vector<PlacedText> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        double v[8];
        // Group 0 is the whole match, so the numbers start at group 1: six of the matrix, then x
        // and y. Group 9 is the text.
        for (int i = 0; i < 8; ++i) v[i] = std::stod((*it)[i + 1]);
        // For matrix(0 -1 1 0 100 200) with x=5 and y=7 the place is 7+100=107 and -5+200=195.
        out.push_back(
            {(*it)[9], v[0] * v[6] + v[2] * v[7] + v[4], v[1] * v[6] + v[3] * v[7] + v[5]});
    }
    return out;
}

// The SVG keeps its texts as text, each where it stands on the sheet, and has the title block's
// title as its title, as the PDF does.
TEST(Drawing, TextsAreTextAndTheDocumentHasATitle) {
    for (std::uint8_t core : {0, 1}) {
        SCOPED_TRACE(int(core));
        const trafo::CalcReport report = calculate_defaults({core, 0, 0});
        const pictures::Drawing d{report.geometry, pictures::title_block(report)};
        ScratchFolder dir;
        ASSERT_TRUE(pictures::write_drawing(dir / "d.svg", d).ok());
        ASSERT_TRUE(is_svg(dir / "d.svg"));
        std::string title;
        const std::vector<std::string> words = svg_texts(dir / "d.svg", &title);
        EXPECT_EQ(title, d.title.title);
        for (const std::string& w :
             {d.title.title, std::string("Вид спереди"), std::string("Масштаб"),
              report.geometry.lengths[0].name,
              std::string(base::tr(report.geometry.lengths[0].meaning)), report.results[0].text,
              pictures::legend(d)[0], pictures::legend(d)[1], d.title.rows[3].label,
              d.title.rows[3].unit})
            EXPECT_TRUE(has(words, w)) << w;
        // Not a letter is drawn as a path.
        EXPECT_EQ(bytes(dir / "d.svg").find("glyph"), std::string::npos);
        // Every text inside the frame, 10 mm in from the sheet's edges; the title block's title
        // in its lower right quarter.
        const std::vector<PlacedText> placed = placed_texts(bytes(dir / "d.svg"));
        EXPECT_EQ(placed.size(), words.size());
        constexpr double kMm = 72 / 25.4;
        for (const PlacedText& t : placed) {
            EXPECT_TRUE(t.x > 10 * kMm && t.x < 287 * kMm && t.y > 10 * kMm && t.y < 200 * kMm)
                << t.text << " at " << t.x << ", " << t.y;
            if (t.text == d.title.title) {
                EXPECT_GT(t.x, 297 * kMm / 2);
                EXPECT_GT(t.y, 210 * kMm / 2);
            }
        }

        ASSERT_TRUE(pictures::write_drawing(dir / "d.pdf", d).ok());
        std::string hex = "FEFF";
        for (char32_t c : text::DecodeUtf8(d.title.title)) {
            char four[5];
            std::snprintf(four, sizeof four, "%04X", static_cast<unsigned>(c));
            hex += four;
        }
        EXPECT_NE(bytes(dir / "d.pdf").find("/Title <" + hex + ">"), std::string::npos);
    }
}

}  // namespace

namespace {

// The first path of an SVG filled in the core's grey (the front view's core): its subpaths and
// its area and bounding box, in points, the curves taken as fine polylines.
struct CorePath {
    int subpaths = 0;
    double area = 0, width = 0, height = 0;
};
CorePath core_path(const std::string& svg) {
    CorePath out;
    const std::size_t fill = svg.find("fill:rgb(86%,86%,86%)");
    const std::size_t d = svg.find(" d=\"", fill);
    if (fill == std::string::npos || d == std::string::npos) return out;
    std::istringstream in(svg.substr(d + 4, svg.find('"', d + 4) - d - 4));
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, cx = 0, cy = 0, sx = 0, sy = 0, area = 0;
    std::vector<double> areas;  // of each subpath
    const auto to = [&](double x, double y) {
        area += (cx * y - x * cy) / 2;
        cx = x, cy = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    std::string op;
    while (in >> op) {
        double p[6];
        if (op == "M") {
            in >> p[0] >> p[1];
            cx = sx = p[0], cy = sy = p[1];
        } else if (op == "L") {
            in >> p[0] >> p[1];
            to(p[0], p[1]);
        } else if (op == "C") {
            for (double& v : p) in >> v;
            const double ax = cx, ay = cy;
            for (int k = 1; k <= 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                to(u * u * u * ax + 3 * u * u * t * p[0] + 3 * u * t * t * p[2] + t * t * t * p[4],
                   u * u * u * ay + 3 * u * u * t * p[1] + 3 * u * t * t * p[3] + t * t * t * p[5]);
            }
        } else if (op == "Z") {
            to(sx, sy);
            areas.push_back(std::abs(area));
            area = 0;
            ++out.subpaths;
        }
    }
    // The outline less the windows inside it.
    std::sort(areas.rbegin(), areas.rend());
    for (std::size_t i = 0; i < areas.size(); ++i) out.area += i == 0 ? areas[i] : -areas[i];
    out.width = x1 - x0, out.height = y1 - y0;
    return out;
}

// The shell-type front view is one core round both windows (its outline and the two windows, the
// windows taken out by the even-odd rule), as wide and high as A and H, and its area is the
// model's core volume over bm, but for the model's 10 % on the limbs: the four rounded outer
// corners take away what the volume's π/2 does.
TEST(Drawing, TheShellTypeCoreIsOneCoreWithTheModelsVolume) {
    for (const char* ko : {"0.25", "0.4"}) {
        SCOPED_TRACE(ko);
        trafo::set_options({});
        trafo::TPar par;
        trafo::TMyBound bound;
        trafo::TRes res;
        trafo::fill_default_params(par);
        trafo::fill_default_bounds(bound);
        par[1] = ko;
        trafo::CalcReport report;
        ASSERT_TRUE(trafo::Equals(par, bound, res, &report).ok());
        const pictures::Drawing d{report.geometry, pictures::title_block(report)};
        ScratchFolder dir;
        ASSERT_TRUE(pictures::write_drawing(dir / "d.svg", d).ok());
        const CorePath core = core_path(bytes(dir / "d.svg"));
        const auto mm = [&](const char* n) { return *report.geometry.mm(n); };
        const double am = mm("am"), X = mm("cok") / am, Z = mm("hok") / am;
        EXPECT_EQ(core.subpaths, 3);
        EXPECT_NEAR(core.width / core.height, mm("A") / mm("H"), 1e-3);
        const double model = (2 * Z + 2 * X + 3.14159265358979 / 2) * am * am;
        EXPECT_NEAR(core.area / (core.width * core.height), model / (mm("A") * mm("H")), 1e-3);
    }
}

}  // namespace
