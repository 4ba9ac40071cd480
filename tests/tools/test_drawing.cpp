// The drawing of the optimum: its sizes are the model's own values at the optimum in mm, for both
// core types; its title block shows the results as the results dialog does; sizes it cannot
// draw are refused without a file.
#include <functional>
#include <map>
#include <utility>

#include "model/models.h"
#include "picture_checks.h"
#include "run/MyProc2.h"
#include "run/texts.h"

namespace {

using namespace picture_checks;
using trafo::Status;
using Unit1::Real;
namespace pictures = trafo::pictures;

// The model evaluated here once more at the module's x, every stored intermediate and the
// outputs am, bm, cok recorded by name, in metres.
std::map<std::string, double> model_values() {
    struct Recorder {
        std::map<std::string, double>& v;
        void operator()(const char* name, const Real& x) { v[name] = x.value(); }
    };
    std::map<std::string, double> v;
    const Unit1::State& m = Unit1::state;
    Real am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf;
    if (m.F1 == 0)
        Unit1::etb_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf,
                          Recorder{v});
    else
        Unit1::ett_traced(m.x, m.gm, am, bm, cok, kpd, s, pc, pk, lw, gk, gc, Ves, t, Vf,
                          Recorder{v});
    v["am"] = am.value();
    v["bm"] = bm.value();
    v["cok"] = cok.value();
    return v;
}

struct CoreCase {
    std::uint8_t core;
    // Names taken as the model has them, then the sizes made of them, each with its value in
    // metres from the model's values and the design vector.
    std::vector<const char*> model_names;
    std::vector<std::pair<const char*, std::function<double(std::map<std::string, double>&)>>> made;
};

const CoreCase kCores[] = {
    {0,
     {"am", "bm", "cok", "c1", "c2"},
     {{"hok", [](auto& v) { return Unit1::state.x[5].value() * v["am"]; }},
      {"A", [](auto& v) { return 2 * (v["cok"] + v["am"]); }},
      {"H", [](auto& v) { return Unit1::state.x[5].value() * v["am"] + v["am"]; }}}},
    {1,
     {"am", "bm", "cok", "r1", "rr1", "r2", "rt", "rr2", "rr3", "c1b", "c2b", "c1h", "c2h"},
     {{"D", [](auto& v) { return 2 * v["rr1"]; }},
      {"d", [](auto& v) { return 2 * v["rt"]; }},
      {"Dw", [](auto& v) { return 2 * v["rr3"]; }}}},
};

TEST(DrawingDimensions, AreTheModelsValuesAtTheOptimumInMillimetres) {
    for (const CoreCase& c : kCores) {
        SCOPED_TRACE(int(c.core));
        const trafo::TRes res = calculate_defaults(c.core);
        const Unit1::State before = Unit1::state;
        const pictures::DrawingDimensions d = pictures::drawing_dimensions();
        EXPECT_TRUE(Unit1::state == before) << "the module's numbers changed";
        EXPECT_EQ(d.core, c.core);

        std::map<std::string, double> v = model_values();
        std::set<std::string> expected;
        for (const char* name : c.model_names) {
            expected.insert(name);
            ASSERT_TRUE(v.count(name)) << name;
            ASSERT_TRUE(d.mm(name)) << name;
            EXPECT_DOUBLE_EQ(*d.mm(name), v[name] * 1000) << name;
        }
        for (const auto& [name, metres] : c.made) {
            expected.insert(name);
            ASSERT_TRUE(d.mm(name)) << name;
            EXPECT_DOUBLE_EQ(*d.mm(name), metres(v) * 1000) << name;
        }
        std::set<std::string> listed;
        for (const pictures::NamedLength& l : d.lengths) {
            listed.insert(l.name);
            EXPECT_FALSE(l.meaning.empty()) << l.name;
        }
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(d.lengths.size(), expected.size()) << "a size listed twice";

        // The same sizes as the results show them, Res9 .. Res11 in metres.
        for (auto [name, k] : {std::pair{"am", 9}, {"bm", 10}, {"cok", 11}})
            EXPECT_EQ(MyProc2::PStr(Real(*d.mm(name) / 1000)), res[k].str()) << name;
    }
}

TEST(DrawingTitleBlock, ShowsTheOptionsAndTheResultsAsTheResultsDo) {
    struct Case {
        std::uint8_t core, criterion, material;
    } cases[] = {{0, 0, 0}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.core));
        Unit1::reset_state();
        Unit1::state.F1 = c.core;
        Unit1::state.F2 = c.criterion;
        Unit1::state.F3 = c.material;
        trafo::TPar par;
        trafo::TMyBound bound;
        trafo::TRes res;
        trafo::fill_default_params(par);
        trafo::fill_default_bounds(bound);
        ASSERT_TRUE(trafo::Equals(par, bound, res).ok());

        const pictures::TitleBlock b = pictures::title_block();
        EXPECT_NE(b.title.find(trafo::kCoreTypeText[c.core]), std::string::npos) << b.title;
        std::vector<std::string> values;
        for (const pictures::TitleRow& r : b.rows) values.push_back(r.value);
        EXPECT_EQ(values, (std::vector<std::string>{
                              trafo::kCoreTypeText[c.core], trafo::kMaterialText[c.material],
                              trafo::kCriterionText[c.criterion], res[1].str(), res[2].str(),
                              res[17].str(), res[18].str(), res[6].str(), res[12].str()}));
        EXPECT_EQ(b.rows[3].unit, "[Тл]");
        EXPECT_EQ(b.rows[8].unit, "[%]");
    }
    Unit1::reset_state();
}

TEST(Drawing, SizesItCannotDrawAreRefusedWithoutAFile) {
    calculate_defaults(0);
    const pictures::Drawing good{pictures::drawing_dimensions(), pictures::title_block()};
    struct Case {
        const char* name;
        std::function<void(pictures::Drawing&)> spoil;
        const char* message_part;
    } cases[] = {
        {"missing_size",
         [](pictures::Drawing& d) { d.dimensions.lengths.erase(d.dimensions.lengths.begin() + 4); },
         "«c1»"},
        {"other_core_type", [](pictures::Drawing& d) { d.dimensions.core = 1; }, "нет размера"},
        {"not_a_number", [](pictures::Drawing& d) { d.dimensions.lengths[1].mm = NAN; }, "«bm»"},
        {"negative", [](pictures::Drawing& d) { d.dimensions.lengths[5].mm = -1; }, "«c2»"},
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
    Unit1::reset_state();
}

}  // namespace
