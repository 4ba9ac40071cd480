// trafo-calc --rate and --rank as a process: the rated core in each output, a ranking's JSON, CSV
// and table, a user's catalogue, and the usage errors naming the option and the text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using nlohmann::json;
using trafo_test::InLocale;
using trafo_test::Outcome;
using trafo_test::run;
using Cores = trafo_test::ScratchFolderTest;

// 250 V*A at 50 Hz with a steel-like loss law, B up to 1.2 T.
std::vector<std::string> mains(std::vector<std::string> more) {
    // The sweep over F further down spells these options out without F=50 instead of calling this,
    // because there the sweep supplies F.
    std::vector<std::string> a = {"--material", "permalloy", "--set", "B.hi=1.2", "--set",
                                  "Pg=250",     "--set",     "F=50",  "--set",    "F1=50",
                                  "--set",      "B1=1.5",    "--set", "P1=2.7"};
    // The test's own options come last; no caller here repeats a quantity already set above.
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// The UTF-8 text of a file in code page 866 with CR LF line ends, with LF alone.
std::string from_cp866(const std::string& bytes) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP866");
    // A failure returns a marker text instead of throwing, so the caller's comparison fails and
    // prints the reason.
    if (cd == reinterpret_cast<iconv_t>(-1)) return "(no iconv)";
    // A character of a single-byte code page takes at most three bytes in UTF-8, so three times
    // the input is always enough room; the extra byte keeps the buffer from being empty for an
    // empty file.
    std::vector<char> buf(bytes.size() * 3 + 1);
    char* in = const_cast<char*>(bytes.data());
    char* to = buf.data();
    std::size_t in_left = bytes.size(), out_left = buf.size();
    // iconv moves `to` past the last byte it wrote, so on success the text lies between buf.data()
    // and `to`, and the rest of the buffer must not be read.
    if (iconv(cd, &in, &in_left, &to, &out_left) == static_cast<std::size_t>(-1))
        out = "(not code page 866)";
    else
        for (const char* p = buf.data(); p != to; ++p)
            if (*p != '\r') out += *p;
    // Both outcomes of the conversion reach this line, so the descriptor is released after a
    // failed one too.
    iconv_close(cd);
    return out;
}

// One core is rated through JSON, report, table, CSV and a sweep, and the outputs are held against
// each other where they state the same values. Requests that the core cannot meet come last.
TEST_F(Cores, RateGivesTheCoreInEveryOutput) {
    InLocale english("C.UTF-8");
    // One run serves two checks: its standard output is the JSON parsed here, and r.out stays in
    // the folder until it is compared with the report's text below.
    Outcome o = run(mains({"--rate", "no.6", "--format", "json", "-o", "r.out"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = json::parse(o.out);
    EXPECT_EQ(j["core"]["name"], "No. 6");  // found with case and blanks ignored
    EXPECT_EQ(j["core"]["a_mm"], 38.1);
    EXPECT_EQ(j["core"]["stack_chosen"], true);
    // The same stack appears as 51.95 here and as 51.949 in the report, which prints more digits.
    EXPECT_EQ(j["core"]["dimensions"], "a=38.1,cok=25.4,h=76.2,b=51.95");
    // Rating a core leaves the fields of the optimum's search empty: an empty array for the runs
    // and null for the search.
    EXPECT_EQ(j["runs"], json::array());
    EXPECT_TRUE(j["search"].is_null());
    // The index counts from 0 and the value is in metres: 38.1 mm is 0.0381.
    EXPECT_NEAR(j["results"][8]["value"].get<double>(), 0.0381, 1e-12);  // am
    EXPECT_EQ(j["results"][0]["text"], "1.200");                         // B on its upper bound
    // The results report holds the same eighteen texts, then the core's lines in the report's
    // Russian whatever the locale; the file in code page 866 with CR LF, as the eighteen are.
    std::string lines;
    // The expected report is built from the texts of the JSON run, so the two formats are checked
    // against each other and not against a second list of numbers.
    for (const json& r : j["results"]) lines += r["text"].get<std::string>() + "\n";
    lines +=
        "Сердечник No. 6: a=38.1,cok=25.4,h=76.2,b=51.95 мм\n"
        "Пакет b = 51.949 мм, самый легкий из подходящих\n"
        "Наибольшая мощность в пределах допустимого перегрева при этом пакете: 250 В*А\n";
    EXPECT_EQ(run(mains({"--rate", "No. 6", "--format", "report"}), dir).out, lines);
    EXPECT_EQ(from_cp866(trafo_test::slurp(dir / "r.out")), lines);
    {
        // The block confines the Russian locale to this run; the checks after it expect English
        // again.
        InLocale russian("ru_RU.UTF-8");
        EXPECT_EQ(run(mains({"--rate", "No. 6", "--format", "report"}), dir).out, lines);
    }
    // A toroidal core has no stack line; a core given by its dimensions has no name.
    o = run({"--core", "toroidal", "--rate", "od=64,id=28,h=27", "--format", "report"}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    // The last result, the core's line and the power line are matched as one unbroken string, so a
    // stack line between them would make this fail.
    EXPECT_TRUE(contains(o.out,
                         "\n0.393\nСердечник заданный: od=64,id=28,h=27 мм\nНаибольшая "
                         "мощность в пределах допустимого перегрева при этом пакете: "
                         "3255.073 В*А\n"))
        << o.out;

    o = run(mains({"--rate", "a=40,cok=20,h=60,b=80"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(
        contains(o.out, "Core given: a=40,cok=20,h=60,b=80 mm\nStack b = 80 mm, as given\n"))
        << o.out;
    std::istringstream table(o.out);
    // size() counts bytes, so a character outside ASCII counts more than once and the check can
    // only be stricter than 80 columns.
    for (std::string line; std::getline(table, line);) EXPECT_LE(line.size(), 80u) << line;
    // A rated core is not an optimum: the table gives the core's working values, and its
    // windings compare with the core's working induction.
    EXPECT_EQ(o.out.rfind("Shell-type transformer on core a=40,cok=20,h=60,b=80 mm\n", 0), 0u)
        << o.out;
    EXPECT_TRUE(contains(o.out, "\n  Working induction B=  ")) << o.out;
    EXPECT_TRUE(contains(o.out, "\n  Current density j=  ")) << o.out;
    EXPECT_TRUE(contains(o.out, "\nRelative sizes\n")) << o.out;
    // The first letter is left out so that both "Optimal" and "optimal" are caught.
    EXPECT_FALSE(contains(o.out, "ptimal")) << o.out;
    EXPECT_FALSE(contains(o.out, "ptimisation results")) << o.out;
    o = run(mains({"--rate", "No. 6", "--voltages", "230,12"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "the core's working induction 1.200 T")) << o.out;
    EXPECT_FALSE(contains(o.out, "optimum")) << o.out;
    // The same options without --rate do print the optimum's words, which shows that their absence
    // above comes from the rating.
    o = run(mains({}), dir);
    EXPECT_TRUE(contains(o.out, "\n  Optimal working induction B=  ")) << o.out;
    EXPECT_TRUE(contains(o.out, "\nOptimal relative sizes\n")) << o.out;

    o = run({"--core", "toroidal", "--rate", "od=64,id=28,h=27", "--format", "csv"}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out.substr(0, o.out.find('\n')), ",core,stack_mm,max_power,status,"));
    // A core without a name is shown by its dimensions, quoted because they contain commas. The
    // stack column of this toroidal core holds its h, 27.
    EXPECT_TRUE(contains(o.out, ",\"od=64,id=28,h=27\",27,")) << o.out;

    // Each point of a sweep rated on the same core.
    o = run({"--material", "permalloy", "--set", "B.hi=1.2", "--set", "Pg=250", "--set", "F1=50",
             "--set", "B1=1.5", "--set", "P1=2.7", "--rate", "EI 120", "--sweep", "F=50,400"},
            dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "\n50,")) << o.out;
    // No comma follows 69.63, so more digits may come after it; the 40 below is matched as a whole
    // field.
    EXPECT_TRUE(contains(o.out, ",EI 120,69.63")) << o.out;
    EXPECT_TRUE(contains(o.out, ",EI 120,40,")) << o.out;  // at 400 Hz the smallest stack does

    // A core that cannot do the job: exit 1 with the reason.
    o = run(mains({"--rate", "EI 30"}), dir);
    // A core that fails the job is a failed calculation with status 1; status 2 is kept for usage
    // errors.
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(contains(o.err, "The core \"EI 30\" is too small for this power")) << o.err;
    // One too hot for the allowed rise gives the rises in the table's unit.
    o = run(mains({"--rate", "No. 6", "--set", "j.lo=6"}), dir);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(contains(o.err,
                         "reachable on it is 242.660 K, at B = 0.803 T and the stack "
                         "38.100 mm, above the allowed 54.400 K. It is held by the lower "
                         "bound of j"))
        << o.err;
}

TEST_F(Cores, RankListsTheCatalogueInEachFormat) {
    InLocale english("C.UTF-8");
    Outcome o = run(mains({"--rank", "--format", "json"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = json::parse(o.out);
    EXPECT_EQ(j["catalogue"], "ei_laminations.csv");
    // This and the size check are assertions because the lines below index into both values.
    ASSERT_TRUE(j["optimum"].is_object());
    ASSERT_EQ(j["cores"].size(), 46u);
    const double best = j["optimum"]["results"][6]["value"];
    // The two variables check the order in one pass: cores that can do the job come first with
    // `ves` never falling, equal values allowed, and after the first core that cannot, no other
    // that can may follow.
    bool feasible = true;
    double last = 0;
    for (const json& c : j["cores"]) {
        if (!c["feasible"]) {
            feasible = false;
            EXPECT_TRUE(c["reason"].is_string()) << c["name"];
            continue;
        }
        EXPECT_TRUE(feasible) << c["name"] << " after one that cannot do the job";
        const double ves = c["results"][6]["value"];
        EXPECT_GE(ves, last) << c["name"];
        last = ves;
        // The penalty is the excess over the optimum in percent: 11 against a best of 10 gives (11
        // - 10) / 10 * 100 = 10.
        EXPECT_NEAR(c["penalty_percent"].get<double>(), (ves - best) / best * 100, 1e-9);
    }
    EXPECT_EQ(j["cores"][0]["name"], "No. 6");

    o = run(mains({"--rank", "--format", "csv"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.substr(0, o.out.find('\n')),
              "rank,name,feasible,dimensions,stack_mm,B,j,t,kpd,Gc,Gk,ves,penalty_percent,"
              "max_power,reason");
    // The header and 46 cores make 47 line ends, so the last row must end its line too.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 47);
    EXPECT_TRUE(contains(o.out, "\n1,No. 6,true,\"a=38.1,cok=25.4,h=76.2,b=51.95\",")) << o.out;

    o = run(mains({"--rank", "--top", "2"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(contains(o.out, "\n  1   No. 6  a=38.1,cok=25.4,h=76.2,b=51.95 (stack chosen)\n"))
        << o.out;
    // With 2 of 46 cores listed, 44 are left, so the 17 here does not count the whole rest of the
    // catalogue.
    EXPECT_TRUE(contains(o.out, "... and 17 more")) << o.out;
    std::istringstream table(o.out);
    for (std::string line; std::getline(table, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Cores, AUsersCatalogueIsReadWholeOrNotAtAll) {
    InLocale english("C.UTF-8");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the command reads it. The two rows named Big are one core with two stacks, and Small
    // leaves its stack empty.
    std::ofstream(dir / "mine.csv") << "# my shelf\nname,a_mm,cok_mm,h_mm,b_mm\n"
                                       "Big,40,20,60,80\nBig,40,20,60,100\nSmall,5,2.5,7.5,\n";
    Outcome o = run(mains({"--rank", "--catalogue", "mine.csv", "--format", "json"}), dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const json j = json::parse(o.out);
    // Three rows give two cores, since rows of the same name are joined.
    ASSERT_EQ(j["cores"].size(), 2u);
    EXPECT_EQ(j["cores"][0]["name"], "Big");
    EXPECT_EQ(j["cores"][0]["core"]["b_mm"], 80);  // the first of its stacks that does the job
    EXPECT_EQ(j["cores"][1]["feasible"], false);
    o = run(mains({"--rate", "big", "--catalogue", "mine.csv"}), dir);
    EXPECT_EQ(o.status, 0) << o.err;

    std::ofstream(dir / "bad.csv") << "name,a_mm,cok_mm,h_mm\nA,40,20,60\nB,40,0,60\n";
    o = run(mains({"--rank", "--catalogue", "bad.csv"}), dir);
    EXPECT_EQ(o.status, 1);
    // Nothing is printed for the valid row A either: one bad row refuses the whole catalogue.
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "trafo-calc: In the file \"bad.csv\" on line 3, column 3 (cok_mm): \"0\" is not "
              "above 0.\n");
}

TEST_F(Cores, UsageErrorsNameTheOptionAndTheText) {
    InLocale english("C.UTF-8");
    struct Case {
        std::vector<std::string> args;
        // The text leaves out the program's name, which the loop puts in front before comparing.
        std::string message;
    } const cases[] = {
        {{"--rate", "EI-1 1/3"},
         "--rate \"EI-1 1/3\": no core of that name in \"ei_laminations.csv\"; the nearest: "
         "\"EI-1 1/8\", \"EI-1 1/4\", \"EI-1 1/2\""},
        {{"--rate", "a=32,cok=16"},
         "--rate \"a=32,cok=16\": the dimension h is missing: give a, cok and h, and b for a "
         "given stack."},
        {{"--rate", "a=32,cok=-16,h=48"},
         "--rate \"a=32,cok=-16,h=48\": the dimension cok must be a positive number of "
         "millimetres, not \"-16\"."},
        {{"--core", "toroidal", "--rate", "od=20,id=30,h=10"},
         "--rate \"od=20,id=30,h=10\": the inner diameter 30 is not below the outer one, 20."},
        {{"--rank", "--rate", "EI 96"}, "--rank and --rate do not go together"},
        {{"--rank", "--sweep", "F=50,60"}, "--rank does not go with --sweep"},
        {{"--rank", "-o", "x.out"}, "-o does not go with --rank"},
        {{"--catalogue", "x.csv"}, "--catalogue goes with --rate or --rank"},
        {{"--top", "3"}, "--top goes with --rank"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_EQ(o.out, "");
        // Only the first line is compared, so further lines may follow it; without a line end,
        // substr takes the whole text.
        EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "trafo-calc: " + c.message);
    }
}

}  // namespace
