// The drawing of the optimum: its title block shows the results as the results dialog does;
// sizes it cannot draw are refused without a file.
#include <functional>
#include <map>
#include <utility>

#include "picture_checks.h"
#include "run/texts.h"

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

}  // namespace
