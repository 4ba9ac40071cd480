// trafo-calc as a process: exit codes, standard output and error, and the bytes of the report it
// writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using trafo_test::Outcome;
using trafo_test::run;
using trafo_test::slurp;

using TrafoCalc = trafo_test::ScratchFolderTest;

// The eighteen lines of the report for the default inputs, core and criterion, ending in plain
// line feeds as --format report prints them. Several tests share it as their reference, the file
// forms being built from it, so a changed digit or rounding in the report shows up in all of them.
const char* const kShellMass =
    "0.50\n3.930\n1.400\n3.567\n1.400\n54.400\n0.0000327\n0.0000921\n0.0120\n0.0429\n0.0168\n"
    "99.130\n0.000515\n7.103\n3.949\n0.180\n0.101\n0.258\n";

// The first row gives neither core nor criterion, so it also pins the defaults: a shell-type core
// of minimum mass. Each of the other rows changes one of the two. The texts are compared whole, so
// the number of digits printed for a value counts as much as the value itself.
TEST_F(TrafoCalc, ReportLinesForEachCoreAndCriterion) {
    struct {
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {{"--format", "report"}, kShellMass},
        {{"--format", "report", "--criterion", "volume"},
         "0.50\n4.620\n1\n3.842\n1\n54.400\n0.0000334\n0.0000843\n0.0134\n0.0515\n0.0134\n"
         "99.065\n0.000690\n8.224\n3.655\n0.185\n0.0679\n0.298\n"},
        {{"--format", "report", "--core", "toroidal"},
         "0.50\n6.685\n3\n1\n1.200\n54.400\n0.00000923\n0.0000237\n0.0105\n0.0105\n0.0315\n"
         "99.655\n0.000110\n2.236\n2.148\n0.132\n0.0201\n0.0812\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.expected);
        EXPECT_EQ(o.err, "");
    }
}

TEST_F(TrafoCalc, TableNamesTheDesignAndWhatLimitsIt) {
    const Outcome o = run({}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    std::istringstream lines(o.out);
    std::string title, criterion;
    std::getline(lines, title);
    std::getline(lines, criterion);
    EXPECT_EQ(title, "Результаты оптимизации бороневого тарнсформатора");
    EXPECT_EQ(criterion, "Критерий оптимизации:минимум массы");
    // The lines are read strictly in order: a blank one, B, the note under B, then j. j is
    // expected directly after B's single note, so an added or missing note would move every later
    // line and fail the comparisons below.
    std::string blank, b_line, b_note, j_line;
    std::getline(lines, blank);
    std::getline(lines, b_line);
    std::getline(lines, b_note);
    std::getline(lines, j_line);
    // B ends on its upper bound, j inside its range; the temperature rise sits at the allowed
    // 54.4 degrees. Values and units stand in aligned columns, the notes under the values.
    EXPECT_EQ(b_line, "  Оптимальная рабочая индукция B=       0.50            [Тл]");
    EXPECT_EQ(b_note,
              "                                        на верхней границе диапазона поиска");
    EXPECT_EQ(j_line, "  Оптимальная плотность тока j=         3.930           [А/мм^2]");
    EXPECT_NE(
        o.out.find("  Перегрев t=                           54.400          [град]\n"
                   "                                        ограничение по перегреву активно\n"),
        std::string::npos)
        << o.out;
    EXPECT_NE(
        o.out.find("\nПотери мощности\n  в сердечнике Pc=                      7.103          "
                   " [Вт]\n"),
        std::string::npos)
        << o.out;
}

TEST_F(TrafoCalc, JsonCarriesInputsResultsAndEveryRun) {
    const Outcome o = run({"--format", "json"}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    // ordered_json keeps the keys in the order they were written, which the comparison below
    // depends on. The plain json type sorts them by name and would hide a change of order.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(o.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "options", "inputs", "bounds", "results",
                                              "at_bound", "temperature", "runs", "chosen_run",
                                              "evaluations", "search"}));
    EXPECT_EQ(j["version"], TRAFO_VERSION);
    EXPECT_EQ(j["options"]["core"], "shell");
    EXPECT_EQ(j["inputs"].size(), 18u);
    // The inputs stand in the order of the lines of an input data file, counted here from 0: the
    // fifteenth line of the default file, 0.00117, is index 14.
    EXPECT_EQ(j["inputs"][14]["text"], "0.00117");
    EXPECT_EQ(j["results"].size(), 18u);
    EXPECT_EQ(j["results"][1]["key"], "j");
    EXPECT_EQ(j["results"][1]["text"], "3.930");
    // The value is the number that the text shows, 3.930, to within 1e-9, and not an optimum with
    // further digits behind it.
    EXPECT_NEAR(j["results"][1]["value"].get<double>(), 3.93, 1e-9);
    EXPECT_EQ(j["at_bound"]["B"], "upper");
    EXPECT_TRUE(j["temperature"]["limit_active"].get<bool>());
    EXPECT_EQ(j["runs"].size(), 9u);
    EXPECT_EQ(j["chosen_run"], 7);
    EXPECT_EQ(j["evaluations"], 3710);
    // The total must be accounted for by the runs: their separate counts add up to the same 3710,
    // with nothing evaluated outside them.
    long sum = 0;
    for (const auto& r : j["runs"]) sum += r["evaluations"].get<long>();
    EXPECT_EQ(sum, 3710);
}

TEST_F(TrafoCalc, WritesTheResultsReportInItsFileForm) {
    const Outcome o = run({"--format", "report", "-o", "res.out"}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    // The file has the same texts as standard output, but each line ends in a carriage return and
    // a line feed. The expected bytes are derived from kShellMass, so the two forms can differ in
    // nothing but their line ends.
    std::string expected;
    for (char c : std::string(kShellMass))
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(slurp(dir / "res.out"), expected);
}

TEST_F(TrafoCalc, ReportOnStandardOutputAndNothingButAFileReplaced) {
    std::string expected;
    for (char c : std::string(kShellMass))
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // With -o - the report alone takes standard output, in its file form with both line end
    // characters. The table that is otherwise printed by default must be absent, and the dash must
    // not be taken for a file name.
    const Outcome o = run({"-o", "-"}, dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, expected);
    EXPECT_FALSE(fs::exists(dir / "-"));

    // A FIFO is neither waited on nor replaced; a read-only file stays as it is.
    ASSERT_EQ(::mkfifo((dir / "pipe.out").c_str(), 0644), 0);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next line takes the write permission away. For root the mode alone does not make an open for
    // writing fail, yet the refusal is expected for root as well.
    std::ofstream(dir / "ro.out") << "old";
    fs::permissions(dir / "ro.out", fs::perms::owner_read);
    struct {
        const char* name;
        const char* in_err;
    } const refused[] = {{"pipe.out", "канал, а не обычный файл"},
                         {"ro.out", "только для чтения"},
                         {"device.out", "символьное устройство"}};
    // An empty name means that no device could be had. The link is then not made, and the loop
    // below skips its row. Where it is made, the output name is a link, so the refusal has to be
    // about what the link leads to.
    const std::string device = trafo_test::device(trafo_test::Device::null);
    if (!device.empty()) fs::create_symlink(device, dir / "device.out");
    for (const auto& r : refused) {
        if (!fs::exists(dir / r.name)) continue;  // no device: root may not make one here
        const Outcome f = run({"-o", r.name}, dir);
        EXPECT_EQ(f.status, 1) << r.name;
        EXPECT_NE(f.err.find(r.in_err), std::string::npos) << f.err;
        EXPECT_EQ(f.out, "") << r.name;
    }
    // The refusals must also leave everything in place: the FIFO is still a FIFO, the read-only
    // file keeps its old text, and the device behind the link has not been replaced by a regular
    // file.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.out"));
    EXPECT_EQ(slurp(dir / "ro.out"), "old");
    if (!device.empty()) {
        EXPECT_TRUE(trafo_test::still_a_device(device));
    }

    // As root: a link on the way that another user put in a shared folder (as /tmp) is not
    // followed, for the report would land in a folder of theirs.
    if (::geteuid() == 0) {
        // Only a number is needed here: chown takes any user id, whether or not an account has it.
        // It just has to differ from root, which runs the program.
        constexpr uid_t kAnn = 4321;
        fs::create_directories(dir / "shared");
        fs::create_directories(dir / "theirs");
        // Mode 01777 is that of /tmp: anyone may create entries, and the sticky bit keeps others
        // from removing them. It is set by chmod because the mode given to a new folder is cut
        // down by the umask.
        ASSERT_EQ(::chmod((dir / "shared").c_str(), 01777), 0);
        ASSERT_EQ(::chown((dir / "theirs").c_str(), kAnn, kAnn), 0);
        // The target is resolved from the folder that holds the link, so shared/d leads to the
        // folder theirs beside shared. lchown below then changes the owner of the link itself,
        // where chown would follow it and leave the link with root.
        fs::create_symlink("../theirs", dir / "shared" / "d");
        ASSERT_EQ(::lchown((dir / "shared" / "d").c_str(), kAnn, kAnn), 0);
        const Outcome f = run({"-o", "shared/d/v.out"}, dir);
        EXPECT_EQ(f.status, 1);
        EXPECT_NE(f.err.find("«shared/d» лежит в общей папке «shared»"), std::string::npos)
            << f.err;
        EXPECT_TRUE(fs::is_empty(dir / "theirs"));
    }
}

// One calculation's CSV row goes with the report's file, the drawing and the exit statuses of
// every other format; the report and another format cannot both take standard output.
TEST_F(TrafoCalc, OneCsvRowIsOneCalculation) {
    // This run, in the default format, writes the reference report. The CSV run below must write
    // the same bytes to its own file, for the format chosen for standard output has no effect on
    // what -o writes.
    const Outcome table = run({"-o", "table.out"}, dir);
    const Outcome csv = run({"--format", "csv", "-o", "csv.out", "--drawing", "d.svg"}, dir);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Two line breaks are the heading and one row. The next check is a starts-with test: rfind
    // from position 0 can only match at the very beginning.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 2) << csv.out;
    EXPECT_EQ(csv.out.rfind("B,j,X,", 0), 0u) << csv.out;
    EXPECT_EQ(slurp(dir / "csv.out"), slurp(dir / "table.out"));
    EXPECT_TRUE(fs::exists(dir / "d.svg"));
    // The row of a sweep at the same texts, its swept column aside, columns of the windings too.
    const std::vector<std::string> search = {"--search", "thorough", "--voltages", "230,12"};
    // Both runs start from the same search and voltages. The sweep has a single value, F=12000,
    // which is the default frequency, so its one point is the very calculation that the other run
    // makes.
    std::vector<std::string> one = search, swept = search;
    one.insert(one.end(), {"--format", "csv"});
    swept.insert(swept.end(), {"--sweep", "F=12000"});
    const Outcome row = run(one, dir), sweep = run(swept, dir);
    ASSERT_EQ(row.status, 0) << row.err;
    // The swept column comes first in a sweep's CSV, so cutting each line after its first comma
    // removes it from the heading and the row alike: \"F,B,j,...\" becomes \"B,j,...\". This holds
    // as long as the first field has no comma of its own.
    std::string unswept;
    std::istringstream lines(sweep.out);
    for (std::string line; std::getline(lines, line);)
        unswept += line.substr(line.find(',') + 1) + "\n";
    EXPECT_EQ(row.out, unswept);
    // Steel ends with 3 in either format because the default upper bound of B, 0.50, is above that
    // material's 0.3. Status 2 marks arguments that do not go together: --jobs without a sweep, or
    // a printed format other than the table along with -o -. The table gives way to the report,
    // even when it is asked for by name.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--format", "csv", "--material", "steel"}, 3},
        {{"--format", "table", "--material", "steel"}, 3},
        {{"--format", "csv", "--jobs", "2"}, 2},
        {{"--format", "csv", "-o", "-"}, 2},
        {{"--format", "json", "-o", "-"}, 2},
        {{"--format", "report", "-o", "-"}, 2},
        {{"--format", "table", "-o", "-"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.args, dir).status, c.status) << c.args[1] << " " << c.args[2];
}

// The input data file of the default texts, in the file's own form.
const std::string kDefaultInput =
    "0.250\r\n0.650\r\n1.110\r\n1\r\n1270\r\n0.50\r\n2\r\n11000\r\n13000\r\n1.400\r\n"
    "1.400\r\n8.600\r\n1000\r\n0.850\r\n0.00117\r\n8.800\r\n54.400\r\n12000\r\n"
    " 1.00000000000023E-0001 5.00000000000000E-0001\r\n"
    " 1.00000000000023E-0001 7.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000 3.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000 4.00000000000000E+0000\r\n"
    " 1.00000000000000E+0000 3.00000000000000E+0000\r\n";

// The same with Ко = 0.3.
const std::string kDefaultsWithKo03 = "0.3" + kDefaultInput.substr(kDefaultInput.find('\r'));

TEST_F(TrafoCalc, StandardStreamsEmptyNamesAndInputsThatAreNoFile) {
    // Output that cannot be written fails, whatever is being printed.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--format", "json"}, {"-o", "-"}, {"--help"}}) {
        const std::string full = trafo_test::device(trafo_test::Device::full);
        if (full.empty()) break;  // root may not make a device here
        const Outcome o = run(args, dir, nullptr, full.c_str());
        EXPECT_EQ(o.status, 1) << (args.empty() ? "" : args[0]);
        EXPECT_NE(o.err.find("Не удалось записать стандартный вывод"), std::string::npos) << o.err;
    }
    std::ofstream(dir / "f.inp", std::ios::binary) << kDefaultsWithKo03;
    // Nobody ever writes to this FIFO, so a program that simply opened it for reading would wait
    // forever. That the run returns at all shows that the kind of file is looked at first.
    ASSERT_EQ(::mkfifo((dir / "fifo.inp").c_str(), 0644), 0);
    // A file with carriage returns and nothing else has bytes but no values, and is expected to be
    // reported as empty.
    std::ofstream(dir / "cr.inp", std::ios::binary) << "\r\r";
    struct {
        std::vector<std::string> args;
        const char* in;
        int status;
        const char* in_err;
    } const cases[] = {
        {{"-o", ""}, nullptr, 2, "--output: пустое имя файла"},
        {{""}, nullptr, 2, "input: пустое имя файла"},
        {{"fifo.inp"}, nullptr, 1, "«fifo.inp» не прочитан: это канал, а не обычный файл"},
        {{"cr.inp"}, nullptr, 1, "«cr.inp» пуст"},
        {{"-"}, nullptr, 1, "«(стандартный ввод)» пуст"},
        {{"-", "--format", "json"}, "f.inp", 0, ""},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args, dir, c.in);
        EXPECT_EQ(o.status, c.status) << c.args[0] << ": " << o.err;
        EXPECT_NE(o.err.find(c.in_err), std::string::npos) << o.err;
    }
    // Standard input was read: Ко is 0.3 instead of its default.
    const Outcome from_stdin = run({"-", "--format", "json"}, dir, "f.inp");
    ASSERT_EQ(from_stdin.status, 0) << from_stdin.err;
    // A number read from a file comes back in the field's own form, so the 0.3 of the file is
    // shown as 0.300.
    EXPECT_EQ(nlohmann::json::parse(from_stdin.out)["inputs"][0]["text"], "0.300");
}

TEST_F(TrafoCalc, ReadsAnInputDataFile) {
    // The file holds the texts that the program starts from without a file, so the report must
    // equal that of a run without one. This checks the reading of all 23 lines, bounds included,
    // at once.
    std::ofstream(dir / "f.inp", std::ios::binary) << kDefaultInput;
    const Outcome same = run({"--format", "report", "f.inp"}, dir);
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, kShellMass);
}

TEST_F(TrafoCalc, RefusalsAndTheirExitCodes) {
    std::ofstream(dir / "bad.inp", std::ios::binary) << "0,25\r\n";
    // B from 0.6 down to 0.5: within the ferrite limit, but no range to search.
    std::string reversed = kDefaultInput;
    // The line of j starts with the same lower bound as the line of B, so the search text takes in
    // the 5 that begins B's upper bound. Only the 23 characters of the lower bound, its leading
    // space included, are replaced, by a text of equal length; the upper bound of 0.5 stays.
    reversed.replace(reversed.find(" 1.00000000000023E-0001 5"), 23, " 6.00000000000000E-0001");
    std::ofstream(dir / "reversed.inp", std::ios::binary) << reversed;
    // Status 1 stands for files and data that cannot be used, 2 for wrong usage and 3 for a bound
    // beyond the material's limit. Neither one.inp nor two.inp exists, so their 2 shows that the
    // number of arguments is judged before any file is opened. bad.inp/x.out relies on bad.inp
    // being a regular file, and the last name, 304 bytes long, exceeds the usual limit of 255.
    struct {
        std::vector<std::string> args;
        int status;
        const char* in_err;
    } cases[] = {
        {{"--material", "steel"},
         3,
         "trafo-calc: верхняя граница B, B.hi = 0.50 Тл, выше предела для материала steel, 0.3 Тл: "
         "задайте B.hi не больше 0.3 или выберите другой материал\n"},
        {{"missing.inp"}, 1, "«missing.inp»: нет такого файла или папки."},
        {{"bad.inp"}, 1, "0,25"},
        {{"reversed.inp"}, 1, "Нижняя граница диапазона поиска B"},
        {{"--core", "square"}, 2, "square"},
        {{"one.inp", "two.inp"}, 2, ""},
        // An unknown option is refused beside the help or the version, wherever it stands.
        {{"--help", "--bogus"}, 2, ": --bogus\n"},
        {{"--bogus", "--help"}, 2, ": --bogus\n"},
        {{"--version", "--bogus"}, 2, ": --bogus\n"},
        {{"-o", "/proc/x.out"}, 1, "«/proc/x.out»: нет такого файла или папки."},
        {{"-o", "missing/x.out"}, 1, "«missing/x.out»: нет такого файла или папки."},
        {{"-o", "bad.inp/x.out"}, 1, "часть пути не является папкой"},
        {{std::string(300, 'n') + ".inp"}, 1, "слишком длинное имя"},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, c.status) << c.args[0] << ": " << o.err;
        EXPECT_NE(o.err.find(c.in_err), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "") << c.args[0];
    }
    EXPECT_EQ(run({"--help"}, dir).status, 0);
    // The GNU form: the program, its package and version on the first line, the terms below.
    const Outcome v = run({"--version"}, dir);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind(std::string("trafo-calc (trafo) ") + TRAFO_VERSION + "\n", 0), 0u)
        << v.out;
    EXPECT_NE(v.out.find("\nЛицензия"), std::string::npos) << v.out;
}

// --search thorough goes on from the nine runs and says what it gained; --voltages adds the
// windings to the table, the JSON and the drawing; the default output does without both.
TEST_F(TrafoCalc, ThoroughSearchAndWindings) {
    const Outcome exact = run({"--set", "Pg=100000", "--format", "json"}, dir);
    ASSERT_EQ(exact.status, 0) << exact.err;
    const nlohmann::json e = nlohmann::json::parse(exact.out);
    EXPECT_EQ(e["search"]["method"], "exact");
    EXPECT_EQ(e["search"]["gain_percent"], 0.0);
    EXPECT_FALSE(e.contains("windings"));

    const Outcome thorough = run({"--set", "Pg=100000", "--search", "thorough", "--voltages",
                                  "10000,400", "--format", "json", "--drawing", "d.png"},
                                 dir);
    ASSERT_EQ(thorough.status, 0) << thorough.err;
    EXPECT_TRUE(fs::exists(dir / "d.png"));
    const nlohmann::json t = nlohmann::json::parse(thorough.out);
    EXPECT_EQ(t["search"]["method"], "thorough");
    // With the default criterion, results[6] is the quantity being minimised. The thorough search
    // reports the exact search's value of it, which must match the separate exact run to the last
    // bit, and its own value must be lower, by more than 10 % at this power.
    EXPECT_EQ(t["search"]["exact_criterion"], e["results"][6]["value"]);
    EXPECT_GT(t["search"]["gain_percent"].get<double>(), 10);
    EXPECT_LT(t["results"][6]["value"].get<double>(), e["results"][6]["value"].get<double>());
    // The current of the first winding is the power over its voltage: 100000 / 10000 = 10 A. The
    // turns are only required to be at least one, so this test does not fix the winding design.
    EXPECT_EQ(t["windings"]["first"]["current"].get<double>(), 100000 / 10000.0);
    EXPECT_GE(t["windings"]["second"]["turns"].get<long long>(), 1);

    const Outcome table = run({"--search", "thorough", "--voltages", "230,12"}, dir);
    ASSERT_EQ(table.status, 0) << table.err;
    for (const char* part :
         {"\nПоиск: тщательный; критерий ",
          "\nОбмотки при U1 = 230 В, U2 = 12 В под полной нагрузкой (допуск 2 %)\n",
          "\n  Обмотка 1: ", "\n  Обмотка 2: ", "\n  U2 на холостом ходу ",
          "\n  Заполнение окна медью "})
        EXPECT_NE(table.out.find(part), std::string::npos) << part << table.out;
    // Run without either option, the table must have neither heading. This guards the default
    // output against additions that belong to --search and --voltages.
    const Outcome plain = run({}, dir);
    EXPECT_EQ(plain.out.find("Поиск"), std::string::npos);
    EXPECT_EQ(plain.out.find("Обмотки"), std::string::npos);
    // The results report keeps its form: the thorough optimum's texts, line for line.
    const Outcome report = run({"--search", "thorough", "--format", "report"}, dir);
    // Only the number of lines is checked, eighteen as in kShellMass, since the thorough search
    // may arrive at other values. A line about the search or its gain would make it nineteen.
    EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 18);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--voltages"},
             {"--voltages", ""},
             {"--voltages", "230"},
             {"--voltages", "230,0"},
             {"--voltages", "-230,12"},
             {"--voltages", "230,x"},
             {"--voltages", "230,12,6"},
             {"--search", "fast"},
             {"--wire-grade", "2"},
             {"--voltages", "230,12", "--wire-grade", "4"},
             {"--voltages", "230,12", "--wire", "swg"},
             {"--voltages", "230,12", "--voltage-tolerance", "50"},
             {"--voltages", "230,12", "--layer-insulation", "-0.1"}}) {
        const Outcome o = run(args, dir);
        EXPECT_EQ(o.status, 2) << args.back() << ": " << o.err;
        // The option at fault is named: the first, or the one after --voltages.
        EXPECT_NE(o.err.find(args.size() > 2 ? args[2] : args[0]), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

// An option given twice takes its last value.
TEST_F(TrafoCalc, TheLastOfARepeatedOptionHolds) {
    // In the second row the values that must hold are the report and the mass criterion. The mass
    // is the default, so the short command leaves it out and still has to print the same.
    const struct {
        std::vector<std::string> twice, last;
    } cases[] = {
        {{"--core", "shell", "--core", "toroidal", "--format", "report"},
         {"--core", "toroidal", "--format", "report"}},
        {{"--format", "json", "--format", "report", "--criterion", "volume", "--criterion", "mass"},
         {"--format", "report"}},
    };
    for (const auto& c : cases) {
        const Outcome twice = run(c.twice, dir), last = run(c.last, dir);
        EXPECT_EQ(twice.status, 0) << twice.err;
        EXPECT_EQ(twice.out, last.out) << c.twice[1];
        // Two runs that both printed nothing would compare equal, so the output must also not be
        // empty.
        EXPECT_NE(twice.out, "");
    }
    // The counterpart with the cores in the other order: here shell comes last and must win. If
    // the two cores printed the same report, the comparison in the loop would prove nothing about
    // which value was taken.
    EXPECT_NE(run({"--core", "toroidal", "--core", "shell", "--format", "report"}, dir).out,
              run({"--core", "toroidal", "--format", "report"}, dir).out);
}

// --set types its texts over the defaults' or the file's, bounds and options included, and the
// calculation reads them as typed ones.
TEST_F(TrafoCalc, SetTypesTextsOverTheDesign) {
    std::ofstream(dir / "f.inp", std::ios::binary) << kDefaultsWithKo03;
    // The pairs go both ways: 0.3 set over the defaults equals the file that has 0.3, and the
    // default 0.250 set over that file equals a run without it. In the second pair the option
    // stands before the file name and still wins, so the texts are applied after the file is read,
    // whatever the order of the arguments.
    const struct {
        std::vector<std::string> set, same;
    } cases[] = {
        {{"--set", "Ko=0.3"}, {"f.inp"}},
        {{"--set", "Ko=0.250", "f.inp"}, {}},
        {{"--set", "core=toroidal"}, {"--core", "toroidal"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> set = c.set, same = c.same;
        set.insert(set.end(), {"--format", "report"});
        same.insert(same.end(), {"--format", "report"});
        const Outcome a = run(set, dir), b = run(same, dir);
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out) << set[1];
    }
    // The upper bound has to be raised for this: the optimum of 0.870 lies above the default bound
    // of 0.50 and inside the new one of 1.2. Both the material and the bound must therefore have
    // reached the calculation.
    const Outcome permalloy = run({"--set", "material=permalloy", "--set", "B.hi=1.2"}, dir);
    EXPECT_EQ(permalloy.status, 0) << permalloy.err;
    EXPECT_NE(permalloy.out.find("Оптимальная рабочая индукция B=       0.870"), std::string::npos)
        << permalloy.out;
    // The exit status is not checked separately, for a failed run leaves no JSON and parse then
    // throws, which fails the test. Ko comes from the file and appears in the field's form, 0.300,
    // while the texts given with --set stay as typed, 0.7 and 0.2.
    const nlohmann::json j = nlohmann::json::parse(
        run({"--set", "Kc=0.7", "--set", "B.lo=0.2", "f.inp", "--format", "json"}, dir).out);
    EXPECT_EQ(j["inputs"][0]["text"], "0.300");
    EXPECT_EQ(j["inputs"][1]["text"], "0.7");
    EXPECT_EQ(j["bounds"][0]["lower_text"], "0.2");

    // A text that is no number is a usage error naming the option, as in --sweep.
    for (const char* option : {"--set", "--sweep"}) {
        const Outcome not_a_number = run({option, "F=abc"}, dir);
        EXPECT_EQ(not_a_number.status, 2) << option;
        EXPECT_NE(not_a_number.err.find(std::string(option) + " F=abc: «abc» не число"),
                  std::string::npos)
            << not_a_number.err;
    }
    // 0.6 is a proper number, so this is no usage error: the status is 3, the same as for steel
    // with a bound above its limit.
    EXPECT_EQ(run({"--set", "B.hi=0.6"}, dir).status, 3);
}

std::vector<std::string> help_lines(const std::string& help) {
    std::vector<std::string> out;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The help in the usual form: a usage line, the options in their groups without the parser's
// type tags, the exit statuses and examples; every option it names is in the manual page.
TEST_F(TrafoCalc, HelpAndManualPageListEveryOption) {
    const Outcome russian = run({"--help"}, dir);
    EXPECT_EQ(russian.out.rfind("Использование: trafo-calc [ПАРАМЕТР]... [FILE.inp|-]\n", 0), 0u)
        << russian.out;
    EXPECT_NE(russian.out.find("\nКод завершения:\n"), std::string::npos);
    for (const std::string& line : help_lines(russian.out)) {
        std::size_t characters = 0;
        // Counts characters, not bytes: in UTF-8 every byte after the first of a character has the
        // form 10xxxxxx and is left out. A Cyrillic letter takes two bytes, so the line's size
        // would be nearly twice its width on the screen.
        for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
        EXPECT_LE(characters, 79u) << line;
    }
    // Has to come after the Russian run and stay in scope to the end of the test: the section
    // names, and the words \"for a sweep\" looked for near the end, are those of the English help.
    trafo_test::InLocale english("C.UTF-8");
    const Outcome o = run({"--help"}, dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> lines = help_lines(o.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Usage: trafo-calc [OPTION]... [FILE.inp|-]");
    // Each search starts where the last section was found, so the sections must come in this
    // order. If one is missing, the position stays, and the others are still checked.
    std::size_t at = 0;
    for (const char* section : {"Calculation:", "Output:", "Sweeps:", "Pictures:", "Other:",
                                "Exit status:", "Examples:"}) {
        const auto found = std::find(lines.begin() + static_cast<long>(at), lines.end(), section);
        EXPECT_NE(found, lines.end()) << section;
        if (found != lines.end()) at = static_cast<std::size_t>(found - lines.begin());
    }
    for (const char* tag : {"TEXT:", "UINT", "INT:", ":FILE", "POSITIVE", ":{", "=shell"})
        EXPECT_EQ(o.out.find(tag), std::string::npos) << tag;
    // The page with its escaped minus signs (\-) as the reader sees them.
    const std::string page = slurp(fs::path(TRAFO_SOURCE_DIR) / "docs/man/trafo-calc.1");
    std::string man;
    // At a backslash followed by a minus sign the index steps over the backslash, and the minus is
    // then copied as usual, so \"\\-\\-core\" becomes \"--core\". Other escapes are left as they
    // are.
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page.compare(i, 2, "\\-") == 0) ++i;
        man += page[i];
    }
    std::vector<std::string> options;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 79u) << line;
        if (line.rfind("  -", 0) != 0) continue;
        // "  --core shell|toroidal ...", "  -o, --output FILE.out|- ..."
        std::istringstream words(line);
        // A comma after a name means that another name of the same option follows: \"-o,\" is
        // stored as \"-o\" and the loop goes on to \"--output\", which has none and ends it.
        // Stopping there keeps words of the description from being taken for options.
        for (std::string w; words >> w && w.front() == '-';) {
            const bool more = w.back() == ',';
            if (more) w.pop_back();
            options.push_back(w);
            if (!more) break;
        }
    }
    // Short and long names count separately, so -o and --output are two of the 28. The fixed
    // number also makes sure that the loops below have something to check; it has to be changed
    // along with the options.
    EXPECT_EQ(options.size(), 28u);
    // The synopsis names every option too, each as a whole word ("--wire" not by "--wire-grade").
    const std::size_t from = man.find(".SH SYNOPSIS"), to = man.find(".SH DESCRIPTION");
    // A missing synopsis heading gives npos, which is less than nothing, so the test stops here
    // before substr is called with it.
    ASSERT_LT(from, to);
    const std::string synopsis = man.substr(from, to - from);
    // A match counts only if the name ends there. \"--wire\" inside \"--wire-grade\" is followed
    // by a minus and \"-o\" inside \"--output\" by a letter, so the search goes on from the next
    // position. At the very end of the text the character read is the terminating null, which
    // counts as an end.
    const auto in_synopsis = [&synopsis](const std::string& option) {
        for (std::size_t pos = synopsis.find(option); pos != std::string::npos;
             pos = synopsis.find(option, pos + 1)) {
            const char next = synopsis[pos + option.size()];
            if (next != '-' && !std::isalnum(static_cast<unsigned char>(next))) return true;
        }
        return false;
    };
    for (const std::string& option : options) {
        EXPECT_NE(man.find(option), std::string::npos) << option << " is not in the manual page";
        EXPECT_TRUE(in_synopsis(option)) << option << " is not in the manual page's synopsis";
    }
    // Every format one calculation prints is named for it, before what a sweep takes.
    std::string format_help, w;
    // Gathers the words of the --format entry up to the next option. The first line itself begins
    // like an option, and the test for empty text lets it through. Joining the words with single
    // spaces lets the phrase sought below be found even where the help wraps in the middle of it.
    for (auto line =
             std::find_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("  --format", 0) == 0; });
         line != lines.end() && (format_help.empty() || line->rfind("  -", 0) != 0); ++line)
        for (std::istringstream words(*line); words >> w;) format_help += w + " ";
    format_help = format_help.substr(0, format_help.find("for a sweep"));
    for (const char* format : {"table", "report", "json", "csv"}) {
        EXPECT_EQ(run({"--format", format}, dir).status, 0) << format;
        EXPECT_NE(format_help.find(format), std::string::npos) << format << ": " << format_help;
    }
}

// The manual page's synopsis as groff sets it on a narrow page: no option word hyphenated, no
// space stretched, no bracketed group broken over two lines.
TEST(ManualPage, TheSynopsisKeepsEveryGroupWhole) {
    std::array<char, 256> buf{};
    for (const char* width : {"65n", "80n", "100n"}) {
        // Plain characters, without the terminal's bold and underline.
        const std::string command = std::string("groff -man -Tutf8 -P-c -P-b -P-o -P-u -rLL=") +
                                    width + " '" + TRAFO_SOURCE_DIR +
                                    "/docs/man/trafo-calc.1' 2>&1";
        // The shell runs the command with its error output joined to the page, so what groff
        // complains of ends up in the text, which the assertions below print when a heading is not
        // found.
        FILE* page = popen(command.c_str(), "r");
        ASSERT_NE(page, nullptr);
        std::string text;
        while (std::fgets(buf.data(), buf.size(), page)) text += buf.data();
        pclose(page);
        const std::size_t from = text.find("SYNOPSIS\n"), to = text.find("\nDESCRIPTION");
        ASSERT_NE(from, std::string::npos) << text;
        ASSERT_NE(to, std::string::npos) << text;
        std::istringstream synopsis(text.substr(from, to - from));
        std::string line;
        std::getline(synopsis, line);
        int lines = 0;
        for (; std::getline(synopsis, line); ++lines) {
            // Takes off the indentation, so that only spaces between words are judged below. Every
            // line here must have a word in it: on a blank one the search gives npos and substr
            // throws.
            const std::string words = line.substr(line.find_first_not_of(' '));
            EXPECT_EQ(words.find("\u2010"), std::string::npos) << width << ": " << line;
            EXPECT_EQ(words.find("  "), std::string::npos) << width << ": " << line;
            // A bracketed group broken over two lines would leave its opening bracket on one and
            // its closing bracket on the next, so equal counts are required line by line and not
            // just over the whole synopsis.
            EXPECT_EQ(std::count(words.begin(), words.end(), '['),
                      std::count(words.begin(), words.end(), ']'))
                << width << ": " << line;
        }
        // Keeps the checks above from passing on a synopsis that came out empty or nearly so.
        EXPECT_GE(lines, 3) << text.substr(from, to - from);
    }
}

// Nothing a terminal could take as a command: no control character but the line break, no DEL,
// no C1 control, no reordering mark, and only valid UTF-8.
bool harmless(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if ((b < 0x20 && b != '\n') || b == 0x7F) return false;
            ++i;
            continue;
        }
        // The first byte gives the length of the sequence. Bytes from 0x80 to 0xC1 get 0 and are
        // refused: they are continuation bytes out of place, or could only begin an overlong form
        // of an ASCII character.
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (len == 0 || b > 0xF4 || i + len > s.size()) return false;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Each further byte adds six bits, so C2 9B gives 2, then 2 * 64 + 0x1B =
        // 0x9B.
        char32_t c = b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = (c << 6) | (t & 0x3F);
        }
        // Once decoded, C1 controls are the values up to 0x9F, as the 0x9B above. The marks that
        // reorder text are 0x202A to 0x202E: E2 80 AE decodes to the last of them. Surrogates and
        // values above 0x10FFFF are not valid in UTF-8.
        if (c <= 0x9F || (c >= 0x202A && c <= 0x202E) || (c >= 0xD800 && c <= 0xDFFF) ||
            c > 0x10FFFF)
            return false;
        i += len;
    }
    return true;
}

TEST_F(TrafoCalc, NamesFromOutsideCannotActOnTheTerminal) {
    // 250 bytes, within the usual limit of 255 for a file name, so the file can be created and the
    // message has to show the name in full.
    const std::string long_name = std::string(246, 'n') + ".inp";
    // Control bytes are shown in octal, C1 controls and reordering marks by their code point, and
    // bytes that are not UTF-8 in hexadecimal. A backslash is doubled; otherwise a name that
    // really contains the characters \\033 would look the same as one with an escape character.
    struct {
        std::string name, shown;
    } const cases[] = {
        {"\x1b]2;PWNED\x07.inp", "\\033]2;PWNED\\007.inp"},
        {"\x1b[2J.inp", "\\033[2J.inp"},
        {"csi\xc2\x9b"
         "2J.inp",
         "csi\\u009b2J.inp"},
        {"bad\xff\xfe.inp", "bad\\xff\\xfe.inp"},
        {"rtl\xe2\x80\xae"
         "pni.exe",
         "rtl\\u202epni.exe"},
        {"two\nlines.inp", "two\\012lines.inp"},
        {"back\\slash.inp", "back\\\\slash.inp"},
        {long_name, long_name},
    };
    for (const auto& c : cases) {
        // The file exists but its content is refused for the decimal comma, so the first of the
        // four commands fails on reading the data. The others bring the same name into an output
        // path, an option's value and a missing input, each with its own message.
        std::ofstream(dir / c.name, std::ios::binary) << "0,25\r\n";
        for (const std::vector<std::string>& args : {std::vector<std::string>{c.name},
                                                     {"-o", "none/" + c.name},
                                                     {"--core", c.name},
                                                     {"missing/" + c.name}}) {
            const Outcome o = run(args, dir);
            EXPECT_NE(o.status, 0) << c.shown;
            // harmless lets a line break pass, because messages consist of lines. For the name
            // that has one inside, it is this check that requires the escaped form.
            EXPECT_NE(o.err.find(c.shown), std::string::npos) << c.shown << ": " << o.err;
            EXPECT_TRUE(harmless(o.err)) << c.shown << ": " << o.err;
        }
    }
}

}  // namespace
