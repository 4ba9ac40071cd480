// Standard cores: every row of the built-in catalogues, a user's catalogue file and its refusals,
// names matched and suggested, and a core's dimensions as CORE gives them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run/catalogue.h"
#include "text/utf8.h"

namespace {

using trafo::Catalogue;
using trafo::Core;
using trafo::Status;

// The name as matching sees it: no blanks, small Latin letters.
std::string loose(const std::string& s) {
    // Only ASCII capitals are folded, by adding 32 ('A' is 65, 'a' is 97), so "EI 96" becomes
    // "ei96". The bytes of Cyrillic letters pass through unchanged.
    std::string out;
    for (char c : s)
        if (c != ' ') out += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    return out;
}

// Walks both built-in tables row by row. The row counts are pinned, so adding or removing a core
// means changing the number here as well.
TEST(BuiltinCatalogue, EveryRowKeepsTheTablesInvariants) {
    struct Expected {
        std::uint8_t type;
        std::size_t cores;
    } const expected[] = {{0, 46}, {1, 434}};
    for (const Expected& e : expected) {
        const Catalogue& c = trafo::builtin_catalogue(e.type);
        EXPECT_EQ(c.type, e.type);
        // A wrong count ends the test at once, while the EXPECT checks below go on to report each
        // bad row. The cast prints the type as a number, since a std::uint8_t would be streamed as
        // a character.
        ASSERT_EQ(c.cores.size(), e.cores) << int(e.type);
        std::set<std::string> names;
        for (const Core& core : c.cores) {
            // Adds the core's name to any failure reported in the rest of this pass.
            SCOPED_TRACE(core.name);
            EXPECT_EQ(core.type, e.type);
            // insert() gives false in second when the folded name is already in the set. Two such
            // names would leave a loosely typed name with more than one match.
            EXPECT_TRUE(names.insert(loose(core.name)).second) << "two names match alike";
            EXPECT_FALSE(core.source.empty());
            EXPECT_TRUE(text::IsValidUtf8(core.name));
            // Type 1 is a ring, measured by its inner and outer diameter and height. Type 0 is a
            // lamination, measured by a, cok and h, with a list of stacks that may be empty.
            if (e.type == 1) {
                EXPECT_GT(core.id_mm, 0);
                // Together with the check above this also proves the outer diameter positive.
                EXPECT_LT(core.id_mm, core.od_mm);
                EXPECT_GT(core.h_mm, 0);
            } else {
                EXPECT_GT(core.a_mm, 0);
                EXPECT_GT(core.cok_mm, 0);
                EXPECT_GT(core.h_mm, 0);
                // An empty list passes here and in the loop below, so a lamination without listed
                // stacks is valid.
                EXPECT_TRUE(std::is_sorted(core.stacks_mm.begin(), core.stacks_mm.end()));
                for (double b : core.stacks_mm) EXPECT_GT(b, 0);
                // Only the three series whose tongue and window the source gives.
                EXPECT_TRUE(core.series.starts_with("US inch") ||
                            core.series.starts_with("Indian/British numbered") ||
                            core.series.starts_with("metric EI"))
                    << core.series;
            }
        }
    }
    // One lamination listed with its stacks, a name told apart by its figure, a ring by its
    // outer diameter.
    const Core* ei1 = trafo::find_core(trafo::builtin_catalogue(0), "EI-1");
    // Ends the test on a missing core, because the next check dereferences the pointer.
    ASSERT_NE(ei1, nullptr);
    EXPECT_EQ(ei1->stacks_mm, (std::vector<double>{25.4, 31.75, 38.1}));
    EXPECT_NE(trafo::find_core(trafo::builtin_catalogue(0), "No. 74 fig. 1"), nullptr);
    // A name that is not in the table gives a null pointer; the list of suggestions is an optional
    // argument.
    EXPECT_EQ(trafo::find_core(trafo::builtin_catalogue(0), "EE-24-25"), nullptr);
    const Core* ring = trafo::find_core(trafo::builtin_catalogue(1), "T 76/38/13.6 (OD 75.85)");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->od_mm, 75.85);
}

TEST(UserCatalogue, ReadsBothTypesWithStacksCommentsAndOptionalColumns) {
    Catalogue shell;
    Status st = trafo::parse_catalogue(
        "# my laminations\nname,a_mm,cok_mm,h_mm,b_mm,source\n"
        "E 1,10,5,15,20,shelf\n\nE 2,20,10,30,,\nE 1,10,5,15,10,shelf\n",
        "mine.csv", 0, shell);
    ASSERT_TRUE(st.ok()) << st.message();
    // Three data rows make two cores: both "E 1" rows have the same a, cok and h and differ only
    // in b, so they join into one core with two stacks. The comment line and the blank line add
    // nothing.
    ASSERT_EQ(shell.cores.size(), 2u);
    EXPECT_EQ(shell.name, "mine.csv");
    // The file gives 20 before 10; the stacks come out in ascending order.
    EXPECT_EQ(shell.cores[0].stacks_mm, (std::vector<double>{10, 20}));
    EXPECT_EQ(shell.cores[0].source, "shelf");
    // An empty b_mm field leaves the core without a given stack.
    EXPECT_TRUE(shell.cores[1].stacks_mm.empty());
    EXPECT_EQ(shell.cores[1].cok_mm, 10);

    Catalogue ring;
    // Neither b_mm nor source is in this header, and the file is still accepted.
    st = trafo::parse_catalogue("name,od_mm,id_mm,h_mm\nR 40,40,24,16\n", "r.csv", 1, ring);
    ASSERT_TRUE(st.ok()) << st.message();
    ASSERT_EQ(ring.cores.size(), 1u);
    EXPECT_EQ(ring.cores[0].od_mm, 40);
    EXPECT_EQ(ring.cores[0].id_mm, 24);
    EXPECT_EQ(ring.cores[0].h_mm, 16);
    EXPECT_EQ(ring.cores[0].label(), "R 40");
}

TEST(UserCatalogue, RefusesABadRowNamingLineAndColumn) {
    struct Case {
        const char* what;
        std::uint8_t type;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"not a number", 0, "name,a_mm,cok_mm,h_mm\nE,10,five,15\n",
         "В файле «c.csv» в строке 2, столбец 3 (cok_mm): «five» — не число."},
        {"zero", 1, "name,od_mm,id_mm,h_mm\nR,40,20,0\n",
         "В файле «c.csv» в строке 2, столбец 4 (h_mm): «0» — не больше 0."},
        {"negative stack", 0, "name,a_mm,cok_mm,h_mm,b_mm\nE,10,5,15,-1\n",
         "В файле «c.csv» в строке 2, столбец 5 (b_mm): «-1» — не больше 0."},
        {"inner not below outer", 1, "name,od_mm,id_mm,h_mm\nR,40,20,10\nS,30,30,10\n",
         "В файле «c.csv» в строке 3, столбец 3 (id_mm): внутренний диаметр 30 не меньше "
         "наружного, 30."},
        {"a ring's name twice", 1, "name,od_mm,id_mm,h_mm\nR,40,20,10\nR,40,20,12\n",
         "В файле «c.csv» в строке 3, столбец 1 (name): имя «R» уже дано сердечнику выше."},
        {"a name for two laminations", 0,
         "name,a_mm,cok_mm,h_mm,b_mm\nE,10,5,15,10\nE,10,6,15,20\n",
         "В файле «c.csv» в строке 3, столбец 1 (name): имя «E» уже дано сердечнику выше."},
        {"the same stack twice", 0, "name,a_mm,cok_mm,h_mm,b_mm\nE,10,5,15,10\nE,10,5,15,10\n",
         "В файле «c.csv» в строке 3, столбец 1 (name): имя «E» уже дано сердечнику выше."},
        {"a free and a given stack", 0, "name,a_mm,cok_mm,h_mm,b_mm\nE,10,5,15,\nE,10,5,15,10\n",
         "В файле «c.csv» в строке 3, столбец 1 (name): имя «E» уже дано сердечнику выше."},
        {"a ring's columns for a lamination", 0, "name,od_mm,id_mm,h_mm\nR,40,20,10\n",
         "В файле «c.csv» в строке 1 в заголовке нет столбца «a_mm»."},
    };
    for (const Case& c : cases) {
        Catalogue kept;
        // A marker that shows whether a refused file has touched the caller's catalogue.
        kept.name = "kept";
        const Status st = trafo::parse_catalogue(c.bytes, "c.csv", c.type, kept);
        ASSERT_FALSE(st.ok()) << c.what;
        // The whole message is compared, so any change of its wording has to be made here too.
        EXPECT_EQ(st.message(), c.message) << c.what;
        EXPECT_EQ(kept.name, "kept") << c.what;
    }
}

TEST(CoreNames, MatchExactlyThenLooselyElseSuggestTheNearest) {
    Catalogue c;
    ASSERT_TRUE(
        trafo::parse_catalogue("name,od_mm,id_mm,h_mm\n"
                               "T 20/10/7,20,10,7\nt20/10/7,20,10,8\n"
                               "Кольцо 40,40,20,10\nT 25/15/10,25,15,10\nT 36/23/15,36,23,15\n",
                               "c.csv", 1, c)
            .ok());
    // The exact name first, even where another matches it loosely.
    EXPECT_EQ(trafo::find_core(c, "t20/10/7")->h_mm, 8);
    EXPECT_EQ(trafo::find_core(c, "T 20/10/7")->h_mm, 7);
    // The trailing blank and the missing inner one rule out an exact match. Loosely both of the
    // first two rows fit, and the one listed first, with h = 7, is returned.
    EXPECT_EQ(trafo::find_core(c, "T20/10/7 ")->h_mm, 7);
    // Loose matching folds Cyrillic capitals as well as Latin ones.
    EXPECT_EQ(trafo::find_core(c, "кольцо40")->od_mm, 40);
    std::vector<std::string> nearest;
    EXPECT_EQ(trafo::find_core(c, "T 25/15/11", &nearest), nullptr);
    // Three of the five names are suggested, the closest first: "T 25/15/10" differs from the
    // request in its last character alone.
    ASSERT_EQ(nearest.size(), 3u);
    EXPECT_EQ(nearest[0], "T 25/15/10");
}

TEST(CoreDimensions, ReadBothTypesAndRefuseWhatIsNotComplete) {
    Core core;
    // A blank after a comma is accepted, and the label below is built without it.
    ASSERT_TRUE(trafo::parse_core_dimensions("a=32, cok=16,h=48", 0, core).ok());
    EXPECT_EQ(core.a_mm, 32);
    EXPECT_EQ(core.cok_mm, 16);
    EXPECT_EQ(core.h_mm, 48);
    EXPECT_TRUE(core.stacks_mm.empty());
    EXPECT_EQ(core.label(), "a=32,cok=16,h=48");
    // The sizes may come in any order, while the label keeps a fixed one with b last. A given b
    // becomes the only stack.
    ASSERT_TRUE(trafo::parse_core_dimensions("b=40.5,h=48,cok=16,a=32", 0, core).ok());
    EXPECT_EQ(core.stacks_mm, std::vector<double>{40.5});
    EXPECT_EQ(core.label(), "a=32,cok=16,h=48,b=40.5");
    // The same object held a lamination until now; the parse has to switch its type, and the label
    // then shows ring sizes alone.
    ASSERT_TRUE(trafo::parse_core_dimensions("od=40,id=24,h=16", 1, core).ok());
    EXPECT_EQ(core.type, 1);
    EXPECT_EQ(core.od_mm, 40);
    EXPECT_EQ(core.label(), "od=40,id=24,h=16");

    struct Case {
        std::uint8_t type;
        const char* text;
        const char* message;
    } const cases[] = {
        {0, "a=32,cok=16", "не дан размер h: укажите a, cok и h, а для заданного пакета b."},
        {0, "a=32,cok=16,h=0", "размер h должен быть положительным числом миллиметров, а не «0»."},
        {0, "a=32,cok=-1,h=4",
         "размер cok должен быть положительным числом миллиметров, а не «-1»."},
        {0, "a=32,cok=1,5,h=4",
         "«5» — не один из размеров a, cok, h, b, записанных ИМЯ=ЗНАЧЕНИЕ в мм."},
        {0, "a=3,a=4,cok=1,h=4", "размер a указан дважды."},
        {0, "od=40,id=24,h=16",
         "«od=40» — не один из размеров a, cok, h, b, записанных ИМЯ=ЗНАЧЕНИЕ в мм."},
        {1, "od=40,id=40,h=16", "внутренний диаметр 40 не меньше наружного, 40."},
        {1, "od=40,id=x,h=16", "размер id должен быть положительным числом миллиметров, а не «x»."},
        {1, "od=40,id=20", "не дан размер h: укажите od, id и h."},
    };
    for (const auto& c : cases) {
        // Set anew for each case, to show that a refusal leaves the core's name as it was.
        core.name = "kept";
        const Status st = trafo::parse_core_dimensions(c.text, c.type, core);
        ASSERT_FALSE(st.ok()) << c.text;
        // A decimal comma splits a value: "cok=1,5" is read as cok=1 and a separate "5", which is
        // what the message names.
        EXPECT_EQ(st.message(), c.message) << c.text;
        EXPECT_EQ(core.name, "kept") << c.text;
    }
    // Only tells dimensions from a catalogue name and doesn't ask for a full set: "a=1" counts,
    // although parsing it would fail for lack of cok and h.
    EXPECT_TRUE(trafo::gives_dimensions("a=1"));
    EXPECT_FALSE(trafo::gives_dimensions("EI 96"));
}

}  // namespace
