// trafo-calc --sweep as a process: rows reproduce separate calculations, the bytes do not depend
// on the number of workers, grid order, refused points, bad sweeps, shards and the evaluation
// limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "process.h"
#include "run/datafile.h"
#include "run/defaults.h"
#include "run/file_writer.h"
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

// The rows of a CSV by the names of its columns, as a reader by name (csv.DictReader) sees them;
// a name that heads two columns is a failure, since such a reader keeps only one of them.
using Record = std::map<std::string, std::string>;
std::vector<Record> by_name(const std::string& csv) {
    const std::vector<std::string> all = lines(csv);
    std::vector<Record> records;
    if (all.empty()) return records;
    const std::vector<std::string> names = fields(all[0]);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << all[0];
    for (std::size_t r = 1; r < all.size(); ++r) {
        const std::vector<std::string> f = fields(all[r]);
        EXPECT_EQ(f.size(), names.size()) << all[r];
        Record record;
        for (std::size_t c = 0; c < f.size() && c < names.size(); ++c) record[names[c]] = f[c];
        records.push_back(std::move(record));
    }
    return records;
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
    EXPECT_EQ(fields(rows[0]).front(), "swept.F");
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

// Every row of a 2-D sweep is the calculation that --set of its swept texts makes; the swept
// inputs t and am have columns of their own beside the results t and am.
TEST_F(Sweep, RowsAreTheSetCalculationsOfTheirTexts) {
    const std::vector<Record> rows =
        by_name(ok({"--sweep", "t=40,60", "--sweep", "am=0.001,0.002"}).out);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> swept;
    for (const Record& row : rows) {
        swept.push_back(row.at("swept.t") + " " + row.at("swept.am"));
        const std::vector<Record> single =
            by_name(ok({"--set", "t=" + row.at("swept.t"), "--set", "am=" + row.at("swept.am"),
                        "--format", "csv"})
                        .out);
        ASSERT_EQ(single.size(), 1u);
        Record results = row;
        results.erase("swept.t");
        results.erase("swept.am");
        EXPECT_EQ(results, single[0]) << swept.back();
        EXPECT_EQ(row.at("status"), "ok");
    }
    EXPECT_EQ(swept, (std::vector<std::string>{"40 0.001", "40 0.002", "60 0.001", "60 0.002"}));
    // The result t is the rise of the optimum, which stays within the allowed one.
    EXPECT_NE(rows[0].at("t"), "");
    EXPECT_LE(std::stod(rows[0].at("t")), 40.0 * 1.001);
    EXPECT_GT(std::stod(rows[2].at("t")), 40.0 * 1.001);
    EXPECT_NE(rows[0].at("am"), rows[1].at("am"));
}

// A rise above the allowed one is marked, the limit being active for such a point as for one on
// it; the JSON of a sweep has both in its temperature object.
TEST_F(Sweep, ARiseAboveTheAllowedOneIsMarked) {
    const std::vector<Record> rows =
        by_name(ok({"--sweep", "gc=398.1", "--sweep", "t=1,54.4"}).out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("t_limit_active"), "true");
    EXPECT_EQ(rows[0].at("t_exceeded"), "true");
    EXPECT_GT(std::stod(rows[0].at("t")), 5.0);
    EXPECT_EQ(rows[1].at("t_limit_active"), "true");
    EXPECT_EQ(rows[1].at("t_exceeded"), "false");
    const std::vector<Record> inside = by_name(ok({"--sweep", "t=40"}).out);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].at("t_exceeded"), "false");

    const nlohmann::json j = nlohmann::json::parse(
        ok({"--sweep", "t=1,54.4", "--set", "gc=398.1", "--format", "json"}).out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_TRUE(j[0]["temperature"]["limit_active"].get<bool>());
    EXPECT_TRUE(j[0]["temperature"]["exceeded"].get<bool>());
    EXPECT_FALSE(j[1]["temperature"]["exceeded"].get<bool>());
}

// Each --sweep and --set takes one value; the file named after them is the sweep's input.
TEST_F(Sweep, TheFileAfterASweepIsItsInput) {
    std::ofstream(dir / "f.inp", std::ios::binary)
        << "0.3\r\n0.650\r\n1.110\r\n1\r\n1270\r\n0.50\r\n2\r\n11000\r\n13000\r\n1.400\r\n"
           "1.400\r\n8.600\r\n1000\r\n0.850\r\n0.00117\r\n8.800\r\n54.400\r\n12000\r\n"
           " 1.00000000000023E-0001 5.00000000000000E-0001\r\n"
           " 1.00000000000023E-0001 7.00000000000000E+0000\r\n"
           " 1.00000000000000E+0000 3.00000000000000E+0000\r\n"
           " 1.00000000000000E+0000 4.00000000000000E+0000\r\n"
           " 1.00000000000000E+0000 3.00000000000000E+0000\r\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--sweep", "F=1000,2000", "f.inp"},
          {"--sweep=F=1000,2000", "f.inp"},
          {"--set", "Kc=0.7", "--sweep", "F=1000,2000", "f.inp"}}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--format", "json"});
        const nlohmann::json j = nlohmann::json::parse(ok(a).out);
        ASSERT_EQ(j.size(), 2u) << args[0];
        EXPECT_EQ(j[1]["swept"]["F"], "2000");
        EXPECT_EQ(j[1]["inputs"][0]["text"], "0.300") << args[0];
        EXPECT_EQ(j[1]["inputs"][1]["text"], args[0] == "--set" ? "0.7" : "0.650");
    }
}

TEST_F(Sweep, SameBytesForAnyNumberOfWorkers) {
    // More workers than cores, too: they are all given, and nothing is said of it.
    const std::string many = std::to_string(std::thread::hardware_concurrency() + 5);
    for (const char* format : {"csv", "json"}) {
        const std::vector<std::string> args = {
            "--sweep", "F=1000:20000:6:log", "--sweep", "core=shell,toroidal", "--format", format};
        std::vector<std::string> one = args, eight = args;
        one.insert(one.end(), {"--jobs", "1"});
        eight.insert(eight.end(), {"--jobs", many});
        const std::string a = ok(one).out, b = ok(eight).out;
        EXPECT_EQ(a, b) << format;
        EXPECT_GT(a.size(), 1000u);
    }
}

// The thorough search and the windings add their columns before the status; each row is the
// calculation of its texts with the same options, and the bytes are the same for any number of
// workers.
TEST_F(Sweep, ThoroughSearchAndWindingsColumns) {
    const std::vector<std::string> args = {"--sweep",  "Pg=100:100000:4:log", "--search",
                                           "thorough", "--voltages",          "10000,400",
                                           "--sweep",  "core=shell,toroidal"};
    std::vector<std::string> one = args, many = args;
    one.insert(one.end(), {"--jobs", "1"});
    many.insert(many.end(), {"--jobs", "5"});
    const std::string csv = ok(one).out;
    EXPECT_EQ(csv, ok(many).out);
    const std::vector<std::string> header = fields(lines(csv)[0]);
    const auto search = std::find(header.begin(), header.end(), "search");
    ASSERT_NE(search, header.end());
    EXPECT_EQ(std::vector<std::string>(search, search + 5),
              (std::vector<std::string>{"search", "exact_criterion", "gain_percent",
                                        "first.voltage", "first.turns"}));
    EXPECT_EQ(std::vector<std::string>(header.end() - 2, header.end()),
              (std::vector<std::string>{"status", "message"}));
    const std::vector<Record> rows = by_name(csv);
    ASSERT_EQ(rows.size(), 8u);
    double best_gain = 0;
    for (const Record& r : rows) {
        EXPECT_EQ(r.at("status"), "ok");
        EXPECT_EQ(r.at("search"), "thorough");
        EXPECT_GE(std::stod(r.at("gain_percent")), 0);
        best_gain = std::max(best_gain, std::stod(r.at("gain_percent")));
        EXPECT_GE(std::stoll(r.at("first.turns")), 1);
        EXPECT_EQ(std::stod(r.at("first.current")), std::stod(r.at("swept.Pg")) / 10000)
            << r.at("swept.Pg");
    }
    EXPECT_GT(best_gain, 5);
    // A row is the single calculation of its texts with the same options, and its windings'
    // columns are the JSON object's fields by their paths, with the same values.
    const Outcome single = ok({"--set", "Pg=100000", "--search", "thorough", "--voltages",
                               "10000,400", "--format", "json"});
    const nlohmann::json j = nlohmann::json::parse(single.out);
    EXPECT_EQ(std::stod(rows[6].at("ves_value")), j["results"][6]["value"].get<double>());
    std::size_t columns = 0;
    for (const auto& [key, value] : j["windings"].items()) {
        if (key == "options") continue;
        const nlohmann::json fields_of = value.is_object() ? value : nlohmann::json{{"", value}};
        for (const auto& [name, v] : fields_of.items()) {
            const std::string column = name.empty() ? key : key + "." + name;
            ++columns;
            ASSERT_TRUE(rows[6].count(column)) << column;
            const std::string& cell = rows[6].at(column);
            if (v.is_null())
                EXPECT_EQ(cell, "") << column;
            else if (v.is_string())
                EXPECT_EQ(cell, v.get<std::string>()) << column;
            else
                EXPECT_EQ(nlohmann::json::parse(cell), v) << column;
        }
    }
    EXPECT_EQ(header.end() - 2 - (search + 3), static_cast<std::ptrdiff_t>(columns));

    // Where the nine runs found nothing (every criterion of a core filled with next to nothing is
    // above their limit) and the thorough search found a design, there is nothing to compare.
    const std::vector<Record> alone = by_name(
        ok({"--search", "thorough", "--core", "toroidal", "--set", "t=1000", "--sweep", "Kc=1e-17"})
            .out);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].at("status"), "ok");
    EXPECT_EQ(alone[0].at("exact_criterion"), "");
    EXPECT_EQ(alone[0].at("gain_percent"), "");

    // Without the options, the columns are as they were.
    const std::string plain = lines(ok({"--sweep", "F=400,1000"}).out)[0];
    EXPECT_EQ(plain.find("search"), std::string::npos);
    EXPECT_EQ(plain.find("turns"), std::string::npos);
}

// The first --sweep varies slowest; the columns start with the swept ones as they were named.
TEST_F(Sweep, GridOfTwoParametersInTheStatedOrder) {
    const std::vector<std::string> rows =
        lines(ok({"--sweep", "core=shell,toroidal", "--sweep", "t=40,50"}).out);
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string> header = fields(rows[0]);
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 3),
              (std::vector<std::string>{"swept.core", "swept.t", "B"}));
    EXPECT_EQ(std::vector<std::string>(header.end() - 2, header.end()),
              (std::vector<std::string>{"status", "message"}));
    std::vector<std::string> order;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> f = fields(rows[r]);
        order.push_back(f[0] + " " + f[1]);
        EXPECT_EQ(f[f.size() - 2] + "|" + f.back(), "ok|");
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"shell 40", "shell 50", "toroidal 40", "toroidal 50"}));
}

// A refused point keeps its row: its status a word in a column of its own, which a split at
// every comma (cut, awk) finds in the same place in every row, and the message in the last
// column, whatever commas it holds. In JSON a refused row has the keys of a calculated one.
TEST_F(Sweep, ARefusedPointGetsItsRowAndTheSweepGoesOn) {
    // 0.6 is above ferrite's limit; 0.01 is below the lower bound of B.
    const std::vector<std::string> args = {"--sweep", "B.hi=0.4,0.6,0.45,0.01", "--voltages",
                                           "230,12"};
    const Outcome o = run(args, dir);
    EXPECT_EQ(o.status, 4);  // done, every row written, some points refused
    const std::vector<std::string> rows = lines(o.out);
    ASSERT_EQ(rows.size(), 5u);
    const std::size_t status = fields(rows[0]).size() - 2;
    EXPECT_EQ(fields(rows[0])[status], "status");
    EXPECT_EQ(fields(rows[0]).back(), "message");
    const struct {
        const char* word;
        const char* in_message;
    } expected[] = {{"ok", ""},
                    {"induction", "B.hi"},
                    {"ok", ""},
                    {"refused", "Нижняя граница диапазона поиска B"}};
    for (std::size_t r = 0; r < 4; ++r) {
        const std::vector<std::string> f = fields(rows[r + 1]);
        ASSERT_GT(f.size(), status) << rows[r + 1];
        EXPECT_EQ(f[status], expected[r].word) << rows[r + 1];
        EXPECT_NE(rows[r + 1].find(expected[r].in_message), std::string::npos) << rows[r + 1];
        EXPECT_EQ(f[1].empty(), r % 2 == 1) << rows[r + 1];  // a refused row has no results
    }
    EXPECT_EQ(rows[1].back(), ',');  // an empty message for ok
    EXPECT_NE(o.err.find("расчет отклонен в 2 из 4 точек; первая причина: "), std::string::npos)
        << o.err;

    std::vector<std::string> json_args = args;
    json_args.insert(json_args.end(), {"--format", "json"});
    const Outcome j = run(json_args, dir);
    EXPECT_EQ(j.status, 4);
    const nlohmann::ordered_json points = nlohmann::ordered_json::parse(j.out);
    ASSERT_EQ(points.size(), 4u);
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> k;
        for (const auto& item : object.items()) k.push_back(item.key());
        return k;
    };
    EXPECT_EQ(keys(points[1]), keys(points[0]));
    EXPECT_EQ(keys(points[3]), keys(points[0]));
    EXPECT_EQ(points[0].at("windings").is_object(), true);
    EXPECT_EQ(points[0].at("message"), nullptr);
    for (const std::size_t r : {1u, 3u}) {
        EXPECT_EQ(points[r].at("status"), expected[r].word);
        EXPECT_NE(points[r].at("message").get<std::string>().find(expected[r].in_message),
                  std::string::npos);
        EXPECT_EQ(points[r].at("version"), points[0].at("version"));
        for (const auto& [key, value] : points[r].items()) {
            if (key != "swept" && key != "status" && key != "message" && key != "version") {
                EXPECT_TRUE(value.is_null()) << key;
            }
        }
    }
}

TEST_F(Sweep, BadSweepsAreUsageErrorsNamingTheFault) {
    trafo_test::InLocale english("C.UTF-8");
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
        {{"--sweep", "F=1:2:2", "--plot", "p.jpg"}, "--plot p.jpg: the picture's kind"},
        {{"--sweep", "F=1:2:2", "--plot", "no/such/p.svg"}, "--plot no/such/p.svg: no folder"},
        {{"--sweep", "F=1:2:2", "--plot", "stdout.txt/p.svg"}, "is not a folder"},
        {{"--drawing", "d.gif"}, "--drawing d.gif: the picture's kind"},
        {{"--drawing", "no/such/d.PDF"}, "no folder no/such"},
        {{"--sweep", "F=1,1.8e38"}, "\"1.8e38\" is too large for a field"},
        {{"--sweep", "F=1:1e400:3"}, "TO \"1e400\" is too large for a field"},
        {{"--sweep", "F=1,1e-39"}, "\"1e-39\" is too near zero for a field"},
        {{"--sweep", "F=1e-300:1:3"}, "FROM \"1e-300\" is too near zero for a field"},
        {{"--sweep", "F=1:2:1000000", "--sweep", "t=1:2:1000000", "--sweep", "F=1:2:1000000"},
         "--sweep F: swept twice"},
        {{"--set", "F=1", "--sweep", "F=1,2"}, "set and swept"},
        {{"--core", "toroidal", "--sweep", "core=shell,toroidal"},
         "--core and --sweep core: one option, given and swept"},
        {{"--sweep", "material=ferrite,steel", "--material", "steel"}, "--material and --sweep"},
        {{"--criterion", "mass", "--set", "criterion=volume"},
         "--criterion and --set criterion=volume: one option, given twice"},
        {{"--set", "F"}, "--set F: expected NAME=TEXT"},
        {{"--set", "F=123456789"}, "more than 8 characters"},
        {{"--set", "F=1", "--set", "F=2"}, "--set F: set twice"},
        {{"--set", "core=ring"}, "unknown core \"ring\""},
        {{"--sweep", "F=1,2", "--sweep", "t"}, "--sweep t: expected NAME="},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, 2) << c.says;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << c.says;
    }
}

// The rows of shards 1..N put one after the other are the whole grid's rows; in JSON, each
// shard is an array of its own (the second and third start at an odd point).
TEST_F(Sweep, ShardsPutTogetherAreTheWhole) {
    const std::vector<std::string> args = {"--sweep", "F=1000:9000:7", "--sweep", "t=40,50"};
    const std::vector<std::string> whole = lines(ok(args).out);
    std::vector<std::string> together = {whole.front()};
    std::vector<std::string> json_args = args;
    json_args.insert(json_args.end(), {"--format", "json"});
    const nlohmann::json whole_json = nlohmann::json::parse(ok(json_args).out);
    nlohmann::json json_together = nlohmann::json::array();
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--shard", shard});
        const std::vector<std::string> part = lines(ok(a).out);
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part.front(), whole.front()) << shard;
        together.insert(together.end(), part.begin() + 1, part.end());

        a.insert(a.end(), {"--format", "json"});
        const std::string json = ok(a).out;
        ASSERT_TRUE(nlohmann::json::accept(json)) << shard << ":\n" << json;
        for (const nlohmann::json& row : nlohmann::json::parse(json)) json_together.push_back(row);
    }
    EXPECT_EQ(together, whole);
    EXPECT_EQ(whole.size(), 15u);
    EXPECT_EQ(json_together, whole_json);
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

    // A picture that cannot be written is found out when it is written, after the work.
    fs::create_directory(dir / "folder.png");
    const Outcome unwritable = run({"--sweep", "F=1000,2000", "--plot", "folder.png"}, dir);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("«folder.png»"), std::string::npos) << unwritable.err;
    EXPECT_EQ(lines(unwritable.out).size(), 3u);
    EXPECT_EQ(run({"--drawing", "folder.png"}, dir).status, 1);
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
}

// The plot of a sweep over an option: its title, axis and legend as the plot's texts word them,
// the options by their words, and a series refused at every point (steel's induction limit is
// below the upper bound of B) left out of the legend.
TEST_F(Sweep, APlotSpeaksInItsOwnWords) {
    const Outcome o = run({"--sweep", "Pg=100:10000:3:log", "--sweep",
                           "material=ferrite,permalloy,steel", "--plot", "p.svg"},
                          dir);
    EXPECT_EQ(o.status, 4);  // steel refused
    const std::string svg = trafo_test::slurp(dir / "p.svg");
    for (const char* text :
         {"Результаты оптимизации броневого трансформатора", "Габаритная мощность на фазу Pг",
          "(лог. шкала)", "Материал сердечника", "феррит", "пермаллой",
          "Оптимальная рабочая индукция", "на оси, цветом кривой: расчет отклонен",
          "электротехническая сталь: расчет отклонен во всех точках"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find("ferrite"), std::string::npos);
    EXPECT_EQ(svg.find("<title>Результаты оптимизации броневого трансформатора</title>"),
              svg.find("<title>"));

    // A second numeric parameter: its symbol and the values rounded from their fields' texts.
    ok({"--sweep", "F=1000,2000", "--sweep", "Pg=1000:5000:4", "--plot", "q.svg"});
    const std::string q = trafo_test::slurp(dir / "q.svg");
    for (const char* text : {"Pг = 1000<", "Pг = 2333<", "Pг = 5000<"})
        EXPECT_NE(q.find(text), std::string::npos) << text;
}

TEST_F(Sweep, EvaluationLimitRefusesEachPointThatNeedsMore) {
    const Outcome single = run({"--max-evaluations", "100"}, dir);
    EXPECT_EQ(single.status, 1);
    EXPECT_NE(single.err.find("больше 100 вычислений"), std::string::npos) << single.err;
    EXPECT_EQ(run({"--max-evaluations", "3710", "--format", "report"}, dir).status, 0);

    const Outcome sweep = run({"--sweep", "F=12000,13000", "--max-evaluations", "3710"}, dir);
    EXPECT_EQ(sweep.status, 4);
    const std::vector<std::string> rows = lines(sweep.out);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> calculated = fields(rows[1]), stopped = fields(rows[2]);
    EXPECT_EQ(calculated[calculated.size() - 2], "ok");  // the defaults need exactly 3710
    EXPECT_EQ(stopped[stopped.size() - 2], "stopped");
    EXPECT_NE(stopped.back().find("больше 3710 вычислений"), std::string::npos) << rows[2];
}

// Standard output that fails stops the sweep at the first failed write, with that write's
// reason: a full device, a pipe whose reader has gone (SIGPIPE ignored), a file at its size
// limit halfway through a grid that would take hours.
TEST_F(Sweep, TheFirstFailedWriteStopsTheSweep) {
    const auto says = [](const Outcome& o, int err) {
        EXPECT_EQ(o.status, 1) << o.err;
        EXPECT_EQ(o.err, "trafo-calc: Не удалось записать стандартный вывод: " +
                             trafo::system_reason(err) + ".\n");
    };
    const std::string full = trafo_test::device(trafo_test::Device::full);
    for (const char* format : {"csv", "json"})
        if (!full.empty())
            says(run({"--sweep", "F=1000:2000:3", "--jobs", "4", "--format", format}, dir, nullptr,
                     full.c_str()),
                 ENOSPC);
    says(run({"--sweep", "F=1000:2000:3", "--jobs", "4"}, dir, nullptr, nullptr,
             [] {
                 std::signal(SIGPIPE, SIG_IGN);
                 int ends[2];
                 if (::pipe(ends) != 0) _exit(126);
                 ::close(ends[0]);
                 ::dup2(ends[1], STDOUT_FILENO);
             }),
         EPIPE);
    const Outcome limited =
        run({"--sweep", "F=1000:2000:1000", "--sweep", "t=40:80:1000", "--jobs", "4"}, dir, nullptr,
            nullptr, [] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{8192, 8192};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
    says(limited, EFBIG);
    EXPECT_EQ(limited.out.size(), 8192u);
    EXPECT_GT(lines(limited.out).size(), 10u);
}

}  // namespace
