// trafo-calc --sweep as a process: rows reproduce separate calculations, the bytes do not depend
// on the number of workers, grid order, refused points, bad sweeps, shards and the evaluation
// limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/records.h"

namespace {

namespace fs = std::filesystem;
using trafo_test::Outcome;
using trafo_test::run;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> fields(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    if (!row.empty() && row.back() == ',') out.emplace_back();
    return out;
}

class Sweep : public trafo_test::ScratchFolderTest {
protected:
    Outcome ok(const std::vector<std::string>& args) {
        Outcome o = run(args, dir);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.err, "");
        return o;
    }
};

// Every row is the calculation of a file holding its texts: the sweep changes nothing but the
// text of its field.
TEST_F(Sweep, RowsAreTheCalculationsOfFilesHoldingTheirTexts) {
    const std::vector<std::string> rows = lines(ok({"--sweep", "F=1000:3000:3"}).out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(fields(rows[0]).front(), "F");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> row = fields(rows[r]);
        trafo::TPar par;
        trafo::TMyBound bound;
        trafo::fill_default_params(par);
        trafo::fill_default_bounds(bound);
        par[18] = row[0];
        ASSERT_TRUE(trafo::write_input_file((dir / "point.inp").string(), par, bound).ok());
        const std::vector<std::string> single = lines(ok({"--format", "csv", "point.inp"}).out);
        ASSERT_EQ(single.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()), fields(single[1]))
            << "F=" << row[0];
    }
    EXPECT_EQ(fields(rows[1])[0], "1000");
    EXPECT_EQ(fields(rows[3])[0], "3000");
}

TEST_F(Sweep, SameBytesForAnyNumberOfWorkers) {
    for (const char* format : {"csv", "json"}) {
        const std::vector<std::string> args = {
            "--sweep", "F=1000:20000:6:log", "--sweep", "core=shell,toroidal", "--format", format};
        std::vector<std::string> one = args, eight = args;
        one.insert(one.end(), {"--jobs", "1"});
        eight.insert(eight.end(), {"--jobs", "8"});
        const std::string a = ok(one).out, b = ok(eight).out;
        EXPECT_EQ(a, b) << format;
        EXPECT_GT(a.size(), 1000u);
    }
}

// The first --sweep varies slowest; the columns start with the swept ones as they were named.
TEST_F(Sweep, GridOfTwoParametersInTheStatedOrder) {
    const std::vector<std::string> rows =
        lines(ok({"--sweep", "core=shell,toroidal", "--sweep", "t=40,50"}).out);
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string> header = fields(rows[0]);
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 3),
              (std::vector<std::string>{"core", "t", "B"}));
    EXPECT_EQ(header.back(), "status");
    std::vector<std::string> order;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> f = fields(rows[r]);
        order.push_back(f[0] + " " + f[1]);
        EXPECT_EQ(f.back(), "ok");
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"shell 40", "shell 50", "toroidal 40", "toroidal 50"}));
}

TEST_F(Sweep, ARefusedPointGetsItsRowAndTheSweepGoesOn) {
    const Outcome o = run({"--sweep", "B.hi=0.4,0.6,0.45"}, dir);
    EXPECT_EQ(o.status, 1);
    const std::vector<std::string> rows = lines(o.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(fields(rows[1]).back(), "ok");
    EXPECT_EQ(fields(rows[2]).back(),
              "Недопустимый диапозон задания магнитной индукции обратитесь к справочной "
              "литературе");
    EXPECT_EQ(fields(rows[2])[1], "");  // no result texts
    EXPECT_EQ(fields(rows[3]).back(), "ok");
    EXPECT_NE(o.err.find("расчет отклонен в 1 из 3 точек; первая причина: Недопустимый"),
              std::string::npos)
        << o.err;
}

TEST_F(Sweep, BadSweepsAreUsageErrorsNamingTheFault) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--sweep", "Q=1:2:3"}, "unknown NAME \"Q\""},
        {{"--sweep", "F=1:2:0"}, "COUNT must be at least 1"},
        {{"--sweep", "F=a:2:3"}, "FROM \"a\" is not a number"},
        {{"--sweep", "F=0:10:3:log"}, "above zero"},
        {{"--sweep", "F=1:2:1000", "--sweep", "t=1:2:1001"}, "more than 1000000 points"},
        {{"--sweep", "F=1:2:2", "--format", "table"}, "does not go with --sweep"},
        {{"--sweep", "F=1:2:2", "-o", "x.out"}, "not of a sweep"},
        {{"--sweep", "F=1:2:2", "--shard", "3/2"}, "expected K/N"},
        {{"--shard", "1/2"}, "go with --sweep"},
        {{"--plot", "p.svg"}, "--plot needs --sweep"},
        {{"--sweep", "core=shell,toroidal", "--plot", "p.svg"}, "must be an input or a bound"},
        {{"--sweep", "F=1:2:2", "--sweep", "t=1,2", "--sweep", "R=1,2", "--plot", "p.svg"},
         "one or two parameters"},
        {{"--sweep", "F=1:2:2", "--drawing", "d.svg"}, "not a sweep"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, 2) << c.says;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << c.says;
    }
}

// The rows of shards 1..N put one after the other are the whole grid's rows.
TEST_F(Sweep, ShardsPutTogetherAreTheWhole) {
    const std::vector<std::string> args = {"--sweep", "F=1000:9000:7", "--sweep", "t=40,50"};
    const std::vector<std::string> whole = lines(ok(args).out);
    std::vector<std::string> together = {whole.front()};
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--shard", shard});
        const std::vector<std::string> part = lines(ok(a).out);
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part.front(), whole.front()) << shard;
        together.insert(together.end(), part.begin() + 1, part.end());
    }
    EXPECT_EQ(together, whole);
    EXPECT_EQ(whole.size(), 15u);
}

// The pictures as the command writes them: whole files of their kind, or an error and no file.
TEST_F(Sweep, PlotAndDrawingFiles) {
    const auto starts = [&](const char* name, std::string_view magic) {
        std::ifstream f(dir / name, std::ios::binary);
        std::string head(magic.size(), '\0');
        f.read(head.data(), static_cast<std::streamsize>(head.size()));
        return head == magic;
    };
    ok({"--sweep", "F=1000:20000:4:log", "--sweep", "R=1,1.5", "--plot", "plot.png"});
    EXPECT_TRUE(starts("plot.png", "\x89PNG\r\n\x1a\n"));
    ok({"--core", "toroidal", "--drawing", "core.pdf", "--format", "report"});
    EXPECT_TRUE(starts("core.pdf", "%PDF-"));

    const Outcome bad = run({"--sweep", "F=1000,2000", "--plot", "plot.gif"}, dir);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(".gif"), std::string::npos) << bad.err;
    const Outcome missing = run({"--drawing", "no/such/folder/d.svg"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(fs::exists(dir / "plot.gif"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 4u);  // the two pictures and the runs' stdout and stderr
}

TEST_F(Sweep, EvaluationLimitRefusesEachPointThatNeedsMore) {
    const Outcome single = run({"--max-evaluations", "100"}, dir);
    EXPECT_EQ(single.status, 1);
    EXPECT_NE(single.err.find("больше 100 вычислений"), std::string::npos) << single.err;
    EXPECT_EQ(run({"--max-evaluations", "3710", "--format", "report"}, dir).status, 0);

    const Outcome sweep = run({"--sweep", "F=12000,13000", "--max-evaluations", "3710"}, dir);
    EXPECT_EQ(sweep.status, 1);
    const std::vector<std::string> rows = lines(sweep.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(fields(rows[1]).back(), "ok");  // the defaults need exactly 3710
    EXPECT_NE(fields(rows[2]).back().find("больше 3710 вычислений"), std::string::npos) << rows[2];
}

}  // namespace
