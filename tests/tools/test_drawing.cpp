// The drawing of the optimum: its title block shows the results as the results dialog does;
// sizes it cannot draw are refused without a file.
#include <functional>
#include <map>
#include <regex>
#include <utility>

#include "picture_checks.h"
#include "run/texts.h"
#include "text/utf8.h"

namespace {

using namespace picture_checks;
using trafo::Status;
namespace pictures = trafo::pictures;

TEST(DrawingTitleBlock, ShowsTheOptionsAndTheResultsAsTheResultsDo) {
    struct Case {
        std::uint8_t core, criterion, material;
    } cases[] = {{0, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.core));
        const trafo::CalcReport report = calculate_defaults({c.core, c.criterion, c.material});
        const auto res = [&](int k) { return report.results[k - 1].text; };
        const pictures::TitleBlock b = pictures::title_block(report);
        EXPECT_NE(b.title.find(trafo::kCoreTypeText[c.core]), std::string::npos) << b.title;
        std::vector<std::string> values;
        for (const pictures::TitleRow& r : b.rows) values.push_back(r.value);
        EXPECT_EQ(values, (std::vector<std::string>{trafo::kCoreTypeText[c.core],
                                                    trafo::kMaterialText[c.material],
                                                    trafo::kCriterionText[c.criterion], res(1),
                                                    res(2), res(17), res(18), res(6), res(12)}));
        EXPECT_EQ(b.rows[3].unit, "[Тл]");
        EXPECT_EQ(b.rows[8].unit, "[%]");
    }
}

TEST(Drawing, SizesItCannotDrawAreRefusedWithoutAFile) {
    const trafo::CalcReport report = calculate_defaults({});
    const pictures::Drawing good{report.geometry, pictures::title_block(report)};
    struct Case {
        const char* name;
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
        pictures::Drawing d = good;
        c.spoil(d);
        ScratchFolder dir;
        const Status st = pictures::write_drawing(dir / "d.pdf", d);
        ASSERT_FALSE(st.ok());
        EXPECT_NE(st.message().find(c.message_part), std::string::npos) << st.message();
        EXPECT_TRUE(dir.names().empty());
    }
    ScratchFolder dir;
    EXPECT_TRUE(pictures::write_drawing(dir / "d.pdf", good).ok());
}

TEST(Drawing, LegendGivesEachWindingsTurnsAndWire) {
    const trafo::CalcReport report = calculate_defaults({});
    pictures::Drawing d{report.geometry, pictures::title_block(report)};
    EXPECT_EQ(pictures::legend(d),
              (std::vector<std::string>{"магнитопровод (в разрезе)", "обмотка 1", "обмотка 2"}));
    trafo::Windings w;
    w.first.turns = 230;
    w.first.wire = {0.63, 1, 0.3117};
    w.second.turns = 12;
    w.second.wire = {5.0, 3, 58.9};
    d.windings = w;
    EXPECT_EQ(pictures::legend(d),
              (std::vector<std::string>{"магнитопровод (в разрезе)",
                                        "обмотка 1: 230 вит., провод 0.630 мм",
                                        "обмотка 2: 12 вит., провод 3×5.00 мм"}));
    ScratchFolder dir;
    EXPECT_TRUE(pictures::write_drawing(dir / "d.svg", d).ok());
}

// Each <text> of an SVG of Cairo's page with its place on the page, in points: its x and y
// through its transform.
struct PlacedText {
    std::string text;
    double x, y;
};
std::vector<PlacedText> placed_texts(const std::string& svg) {
    static const std::regex element(
        R"re(<text transform="matrix\(([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+) ([^ ]+) ([^ )]+)\)" x="([^"]+)" y="([^"]+)"[^>]*>([^<]*)</text>)re");
    std::vector<PlacedText> out;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element);
         it != std::sregex_iterator(); ++it) {
        double v[8];
        for (int i = 0; i < 8; ++i) v[i] = std::stod((*it)[i + 1]);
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
        for (const std::string& w : {d.title.title, std::string("Вид спереди"),
                                     std::string("Масштаб"), report.geometry.lengths[0].name,
                                     std::string(base::tr(report.geometry.lengths[0].meaning)),
                                     report.results[0].text, pictures::legend(d)[1]})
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
