// What trafo-calc makes of a calculation report, on a report made by hand: the JSON keeps its keys
// in the report's order at every level, and the table notes bounds and an exceeded temperature.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "run/calculation.h"
#include "tools/report.h"

namespace {

using trafo::CalcReport;
using Position = CalcReport::Position;

// A toroidal core for minimum volume in electrical steel, whose optimum has B on its lower bound,
// X on its upper one and a temperature rise above the allowed one.
CalcReport sample_report() {
    CalcReport r;
    r.options = {1, 1, 2};
    for (std::size_t i = 0; i < r.inputs.size(); ++i)
        r.inputs[i] = {std::to_string(i + 1), static_cast<double>(i + 1)};
    for (std::size_t k = 0; k < r.bounds.size(); ++k) r.bounds[k] = {{"1", 1.0}, {"3", 3.0}};
    for (std::size_t k = 0; k < r.results.size(); ++k)
        r.results[k] = {std::to_string(k + 1) + ".500", k + 1.5};
    r.results[5] = {"60.100", 60.1};
    r.at_bound = {Position::lower, Position::inside, Position::upper, Position::inside,
                  Position::inside};
    r.temperature = {54.4, 60.1, true, true};
    for (std::size_t i = 0; i < r.runs.size(); ++i)
        r.runs[i] = {0.1 * static_cast<double>(i + 1), {1, 2, 3, 2, 1}, 0.5, 50, 10};
    r.chosen_run = 3;
    r.evaluations = 90;
    return r;
}

std::vector<std::string> keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> k;
    for (const auto& item : object.items()) k.push_back(item.key());
    return k;
}

TEST(ReportJson, KeysKeepTheOrderOfTheReportAtEveryLevel) {
    const nlohmann::ordered_json j = trafo::report_json(sample_report());
    using Keys = std::vector<std::string>;
    const struct {
        const char* where;
        const nlohmann::ordered_json& object;
        Keys expected;
    } cases[] = {
        {"top",
         j,
         {"version", "options", "inputs", "bounds", "results", "at_bound", "temperature", "runs",
          "chosen_run", "evaluations", "search"}},
        {"options", j["options"], {"core", "criterion", "material"}},
        {"input", j["inputs"][0], {"key", "label", "unit", "text", "value"}},
        {"bound", j["bounds"][0], {"variable", "lower_text", "upper_text", "lower", "upper"}},
        {"result", j["results"][0], {"key", "label", "unit", "text", "value"}},
        {"at_bound", j["at_bound"], {"B", "j", "X", "Y", "Z"}},
        {"temperature", j["temperature"], {"allowed", "at_optimum", "limit_active", "exceeded"}},
        {"run",
         j["runs"][0],
         {"start_fraction", "optimum", "criterion", "temperature", "evaluations"}},
        {"search", j["search"], {"method", "criterion", "exact_criterion", "gain_percent"}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys(c.object), c.expected) << c.where;
}

TEST(ReportJson, CarriesTheReportsValues) {
    const nlohmann::ordered_json j = trafo::report_json(sample_report());
    EXPECT_EQ(j["options"].dump(),
              R"({"core":"toroidal","criterion":"volume","material":"steel"})");
    EXPECT_EQ(j["inputs"].size(), 18u);
    EXPECT_EQ(j["inputs"][16]["key"], "t");
    EXPECT_EQ(j["inputs"][14]["key"], "am");
    EXPECT_EQ(j["inputs"][16]["label"], "Перегрев t=");
    EXPECT_EQ(j["inputs"][16]["text"], "17");
    // The inputs' keys are the names --set and --sweep take, one per field in record order.
    EXPECT_EQ(j["inputs"][0]["key"], "Ko");
    EXPECT_EQ(j["inputs"][16]["key"], "t");
    EXPECT_EQ(j["inputs"][17]["key"], "F");
    EXPECT_EQ(j["bounds"][4]["variable"], "Z");
    EXPECT_EQ(j["results"][11]["key"], "kpd");
    EXPECT_EQ(j["results"][11]["value"], 12.5);
    EXPECT_EQ(j["at_bound"].dump(), R"({"B":"lower","j":null,"X":"upper","Y":null,"Z":null})");
    EXPECT_TRUE(j["temperature"]["exceeded"].get<bool>());
    EXPECT_EQ(j["runs"].size(), 9u);
    EXPECT_EQ(j["runs"][8]["optimum"].dump(), "[1.0,2.0,3.0,2.0,1.0]");
    EXPECT_EQ(j["chosen_run"], 3);
}

// The sample after a thorough search that found 4 % less than the nine runs, with windings whose
// wires overfill the window.
CalcReport thorough_report() {
    CalcReport r = sample_report();
    r.search = {trafo::Search::thorough, true, 0.0000325, 0.0000312, 4.0};
    trafo::Windings w;
    w.first = {230, 310, 5.522, 1.405, {1.40, 1, 1.5394}, 3.587};
    w.second = {12, 16, 105.8, 25.9, {5.00, 2, 39.27}, 2.694};
    w.first_turns_exact = 309.4;
    w.window_mm2 = 3000;
    w.fill = 0.3682;
    w.fill_allowed = 0.25;
    w.overfilled = true;
    r.windings = w;
    return r;
}

TEST(ReportJson, SaysWhichSearchRanAndGivesTheWindings) {
    const nlohmann::ordered_json exact = trafo::report_json(sample_report());
    EXPECT_EQ(exact["search"].dump(),
              R"({"method":"exact","criterion":0.0,"exact_criterion":null,"gain_percent":null})");
    EXPECT_FALSE(exact.contains("windings"));

    const nlohmann::ordered_json j = trafo::report_json(thorough_report());
    EXPECT_EQ(j["search"]["method"], "thorough");
    EXPECT_EQ(j["search"]["exact_criterion"], 0.0000325);
    EXPECT_EQ(j["search"]["gain_percent"], 4.0);
    const nlohmann::ordered_json& w = j["windings"];
    EXPECT_EQ(keys(w),
              (std::vector<std::string>{"first", "second", "first_turns_exact", "window_mm2",
                                        "fill", "fill_allowed", "overfilled"}));
    EXPECT_EQ(keys(w["first"]),
              (std::vector<std::string>{"voltage", "turns", "current", "section_mm2", "wire_mm",
                                        "parallel", "current_density"}));
    EXPECT_EQ(w["first"]["turns"], 310);
    EXPECT_EQ(w["second"]["wire_mm"], 5.0);
    EXPECT_EQ(w["second"]["parallel"], 2);
    EXPECT_EQ(w["fill"], 0.3682);
    EXPECT_TRUE(w["overfilled"].get<bool>());
}

// The character set of the terminal the table is for, for as long as it lives.
class InCharacterSet {
public:
    explicit InCharacterSet(const char* locale) : before_(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, locale);
    }
    ~InCharacterSet() { std::setlocale(LC_CTYPE, before_.c_str()); }

private:
    std::string before_;
};

TEST(ReportTable, GivesTheSearchsGainAndTheWindings) {
    EXPECT_EQ(trafo::report_table(sample_report()).find("Поиск"), std::string::npos);
    const InCharacterSet utf8("C.UTF-8");
    const std::string table = trafo::report_table(thorough_report());
    for (const char* line : {
             // What does not fit 80 columns goes on, indented, on the next line.
             "\nПоиск: тщательный; критерий 0.0000312, у точного поиска 0.0000325, выигрыш\n"
             "  4.00 %\n",
             "\nОбмотки при U1 = 230 В, U2 = 12 В\n",
             "\n  Обмотка 1: витков 310, ток 5.522 А, сечение 1.405 мм^2, провод 1.40 мм,\n"
             "    плотность тока 3.587 А/мм^2\n",
             "\n  Обмотка 2: витков 16, ток 105.800 А, сечение 25.900 мм^2, провод 2×5.00 мм,\n"
             "    плотность тока 2.694 А/мм^2\n",
             "\n  Заполнение окна медью 0.368 при Ko = 0.250: больше Ko, провода могут не\n"
             "    поместиться в окно\n",
         })
        EXPECT_NE(table.find(line), std::string::npos) << line << "\nin\n" << table;
    // A terminal of the C locale gets nothing but ASCII of the program's own.
    const InCharacterSet ascii("C");
    EXPECT_NE(trafo::report_table(thorough_report()).find(", провод 2x5.00 мм,\n"),
              std::string::npos);
}

TEST(ReportTable, NotesTheBoundsAndAnExceededTemperature) {
    const std::string table = trafo::report_table(sample_report());
    for (const char* line : {
             "Результаты оптимизации тороидального тарнсформатора\n"
             "Критерий оптимизации:минимум объема\n\n",
             // A note that does not fit beside its value stands under it.
             "\n  Оптимальная рабочая индукция B=       1.500           [Тл]\n"
             "                                        на нижней границе диапазона поиска\n",
             "\n  Оптимальная плотность тока j=         2.500           [А/мм^2]\n",
             "\n  X=                                    3.500\n"
             "                                        на верхней границе диапазона поиска\n",
             "\n  Перегрев t=                           60.100          [град]\n"
             "                                        выше допустимого перегрева\n",
             "\n  в сердечнике Pc=                      14.500          [Вт]\n"
             "  в обмотках Pk=                        15.500          [Вт]\n",
         })
        EXPECT_NE(table.find(line), std::string::npos) << line << "\nin\n" << table;
}

}  // namespace
