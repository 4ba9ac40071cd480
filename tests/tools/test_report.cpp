// What trafo-calc makes of a calculation report, on a report made by hand: the JSON keeps its keys
// in the report's order at every level, and the table notes bounds and an exceeded temperature.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "run/calculation.h"
#include "text/utf8.h"
#include "tools/report.h"

namespace {

using trafo::CalcReport;
using Position = CalcReport::Position;

// A toroidal core for minimum volume in electrical steel, whose optimum has B on its lower bound,
// X on its upper one and a temperature rise above the allowed one.
CalcReport sample_report() {
    CalcReport r;
    // These indices surface as "toroidal", "volume" and "steel" in the JSON and as the toroid and
    // minimum volume headings in the table, so changing one breaks expectations in several tests.
    r.options = {1, 1, 2};
    // Each input carries its position plus one, so a value read from the wrong slot shows at once:
    // index 16 must give the text "17".
    for (std::size_t i = 0; i < r.inputs.size(); ++i)
        r.inputs[i] = {std::to_string(i + 1), static_cast<double>(i + 1)};
    for (std::size_t k = 0; k < r.bounds.size(); ++k) r.bounds[k] = {{"1", 1.0}, {"3", 3.0}};
    // Text and number agree and differ by position: index 0 gives "1.500" and 1.5, index 11 gives
    // 12.5, index 14 gives 15.5. thorough_report() and the table tests rely on these.
    for (std::size_t k = 0; k < r.results.size(); ++k)
        r.results[k] = {std::to_string(k + 1) + ".500", k + 1.5};
    // Must follow the loop, which would otherwise put "6.500" here. The table prints this entry as
    // the temperature rise, so it has to agree with the 60.1 in r.temperature below.
    r.results[5] = {"60.100", 60.1};
    // The order is B, j, X, Y, Z. Both kinds of bound appear along with inside, which becomes null
    // in the JSON and gets no note in the table.
    r.at_bound = {Position::lower, Position::inside, Position::upper, Position::inside,
                  Position::inside};
    r.temperature = {54.4, 60.1, true, true};
    // The start fractions run from 0.1 to 0.9 over the nine runs. Each run claims 10 evaluations,
    // which is where the total of 90 below comes from.
    for (std::size_t i = 0; i < r.runs.size(); ++i)
        r.runs[i] = {0.1 * static_cast<double>(i + 1), {1, 2, 3, 2, 1}, 0.5, 50, 10};
    r.chosen_run = 3;
    r.evaluations = 90;
    return r;
}

// Collects the keys in iteration order. That is insertion order only because the type is
// ordered_json; a plain nlohmann::json would hand them back sorted and hide a wrong order.
std::vector<std::string> keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> k;
    for (const auto& item : object.items()) k.push_back(item.key());
    return k;
}

TEST(ReportJson, KeysKeepTheOrderOfTheReportAtEveryLevel) {
    // The cases below hold references into this object, so it must outlive them. Being const, it
    // cannot gain a missing key through operator[], so a new row may only name a key the report
    // really writes.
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
    // EXPECT rather than ASSERT lets the remaining objects be checked after one fails, and the
    // label tells which row it was.
    for (const auto& c : cases) EXPECT_EQ(keys(c.object), c.expected) << c.where;
}

TEST(ReportJson, CarriesTheReportsValues) {
    const nlohmann::ordered_json j = trafo::report_json(sample_report());
    // dump() writes no spaces and keeps insertion order, so one string comparison covers keys,
    // order and values together.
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
    // Index 11 was filled with 11 + 1.5. The number is exact in binary, so comparing for equality
    // holds.
    EXPECT_EQ(j["results"][11]["value"], 12.5);
    EXPECT_EQ(j["at_bound"].dump(), R"({"B":"lower","j":null,"X":"upper","Y":null,"Z":null})");
    EXPECT_TRUE(j["temperature"]["exceeded"].get<bool>());
    EXPECT_EQ(j["runs"].size(), 9u);
    // The optimum is stored as floating point, so whole numbers are written with a trailing ".0".
    EXPECT_EQ(j["runs"][8]["optimum"].dump(), "[1.0,2.0,3.0,2.0,1.0]");
    EXPECT_EQ(j["chosen_run"], 3);
}

// The sample after a thorough search that found 4 % less than the nine runs, with windings whose
// wires overfill the window and whose layers do not fit it.
CalcReport thorough_report() {
    CalcReport r = sample_report();
    // The exact search's criterion comes before the one found. The gain follows from them:
    // (0.0000325 - 0.0000312) / 0.0000325 = 0.04, or 4 %.
    r.search = {trafo::Search::thorough, true, 0.0000325, 0.0000312, 4.0};
    // Leaves the toroid, so the table speaks of the window's width instead of the hole.
    r.options.F1 = 0;
    trafo::Windings w;
    w.first.voltage = 230;
    w.first.turns = 310;
    w.first.current = 5.522;
    w.first.section_mm2 = 1.405;
    // Diameter, wires in parallel, their total copper area, diameter over the insulation, and size
    // name. The area is pi/4 * 1.40^2 = 1.5394, and the current density below is 5.522 / 1.5394 =
    // 3.587.
    w.first.wire = {1.40, 1, 1.5394, 1.502, "1.400 mm"};
    w.first.current_density = 3.587;
    w.first.mean_turn_mm = 120;
    w.first.resistance_ohm = 0.5081;
    w.first.turns_per_layer = 21;
    w.first.layers = 15;
    // 15 layers of 1.502 mm with 14 insulations of 0.05 mm between them: 22.53 + 0.70 = 23.23.
    w.first.build_mm = 23.23;
    w.second.voltage = 12;
    w.second.turns = 17;
    w.second.current = 105.8;
    w.second.section_mm2 = 25.9;
    // Two wires in parallel double the area: 2 * 19.635 = 39.27. The count of 2 is also what
    // brings out the multiplication sign in the table.
    w.second.wire = {5.00, 2, 39.27, 5.141, "5.000 mm"};
    w.second.current_density = 2.694;
    w.second.resistance_ohm = 0.00123;
    w.second.turns_per_layer = 3;
    w.second.layers = 6;
    w.second.build_mm = 31.1;
    // The exact count rounds up to the least whole one, 288. With 310 turns actually wound, the
    // induction drops from the optimum's 1.5 to 1.5 * 287.4 / 310 = 1.391.
    w.first_turns_exact = 287.4;
    w.first_turns_least = 288;
    w.induction_at_turns = 1.391;
    w.voltage_no_load = 12.6;
    w.voltage_full_load = 12.1;
    // Relative to the full load voltage: (12.6 - 12.1) / 12.1 = 4.132 %.
    w.regulation_percent = 4.132;
    w.winding_loss_w = 29.26;
    // Taken from the sample's Pk entry, 15.5, so the table's ratio of losses is 29.26 / 15.5 =
    // 1.888.
    w.model_loss_w = r.results[14].value;
    w.window_mm2 = 3000;
    w.fill = 0.3682;
    w.fill_allowed = 0.25;
    w.overfilled = true;
    w.room_mm = 50;
    // Both builds plus 0.2 mm between the windings and 1 mm of bobbin: 23.23 + 31.1 + 0.2 + 1 =
    // 55.53. The margin is the room less this, 50 - 55.53 = -5.53.
    w.needed_mm = 55.53;
    w.margin_mm = -5.53;
    w.misfit = trafo::Misfit::turns;
    r.windings = w;
    return r;
}

TEST(ReportJson, SaysWhichSearchRanAndGivesTheWindings) {
    // sample_report() leaves the search and windings alone, so this pins the defaults: an exact
    // search with null comparisons, and no "windings" key at all rather than a null one.
    const nlohmann::ordered_json exact = trafo::report_json(sample_report());
    EXPECT_EQ(exact["search"].dump(),
              R"({"method":"exact","criterion":0.0,"exact_criterion":null,"gain_percent":null})");
    EXPECT_FALSE(exact.contains("windings"));

    const nlohmann::ordered_json j = trafo::report_json(thorough_report());
    EXPECT_EQ(j["search"]["method"], "thorough");
    EXPECT_EQ(j["search"]["exact_criterion"], 0.0000325);
    EXPECT_EQ(j["search"]["gain_percent"], 4.0);
    const nlohmann::ordered_json& w = j["windings"];
    // The earlier fields first, with their names and meanings.
    EXPECT_EQ(keys(w), (std::vector<std::string>{"first",
                                                 "second",
                                                 "first_turns_exact",
                                                 "window_mm2",
                                                 "fill",
                                                 "fill_allowed",
                                                 "overfilled",
                                                 "first_turns_least",
                                                 "induction_at_turns",
                                                 "voltage_no_load",
                                                 "voltage_full_load",
                                                 "regulation_percent",
                                                 "winding_loss_w",
                                                 "model_loss_w",
                                                 "room_mm",
                                                 "needed_mm",
                                                 "margin_mm",
                                                 "room_along_height",
                                                 "fits",
                                                 "misfit",
                                                 "options"}));
    // The wire's own fields stand flat among the winding's, not in a nested object.
    EXPECT_EQ(keys(w["first"]),
              (std::vector<std::string>{"voltage", "turns", "current", "section_mm2", "wire_mm",
                                        "parallel", "current_density", "wire_size",
                                        "overall_diameter_mm", "mean_turn_mm", "resistance_ohm",
                                        "turns_per_layer", "layers", "build_mm"}));
    EXPECT_EQ(w["first"]["turns"], 310);
    EXPECT_EQ(w["first"]["resistance_ohm"], 0.5081);
    EXPECT_EQ(w["second"]["wire_mm"], 5.0);
    EXPECT_EQ(w["second"]["overall_diameter_mm"], 5.141);
    EXPECT_EQ(w["second"]["parallel"], 2);
    EXPECT_EQ(w["second"]["layers"], 6);
    EXPECT_EQ(w["fill"], 0.3682);
    EXPECT_TRUE(w["overfilled"].get<bool>());
    EXPECT_FALSE(w["fits"].get<bool>());
    EXPECT_EQ(w["misfit"], "turns");
    EXPECT_EQ(w["margin_mm"], -5.53);
    // thorough_report() sets none of these options, so the defaults are checked here. The table
    // test shows the same 2 % tolerance and wire class 2.
    EXPECT_EQ(w["options"].dump(),
              R"({"tolerance_percent":2.0,"wire_system":"iec","wire_grade":2,"bobbin_mm":1.0,)"
              R"("layer_insulation_mm":0.05,"winding_insulation_mm":0.2})");
    // The copy is needed because the report is a temporary that is gone after this statement.
    trafo::Windings fitting = *thorough_report().windings;
    fitting.fits = true;
    fitting.misfit = trafo::Misfit::none;
    EXPECT_TRUE(trafo::windings_json(fitting)["misfit"].is_null());
}

// The character set of the terminal the table is for, for as long as it lives.
class InCharacterSet {
public:
    // A null locale only asks for the current name. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to, and it must be taken before the
    // body switches.
    explicit InCharacterSet(const char* locale) : before_(std::setlocale(LC_CTYPE, nullptr)) {
        // The setting is process-wide. Limiting it to LC_CTYPE leaves the decimal point of printed
        // numbers alone.
        std::setlocale(LC_CTYPE, locale);
    }
    // Objects in one scope are destroyed in reverse order, so nested switches unwind to the locale
    // that was in force at first.
    ~InCharacterSet() { std::setlocale(LC_CTYPE, before_.c_str()); }

private:
    std::string before_;
};

TEST(ReportTable, GivesTheSearchsGainAndTheWindings) {
    // An exact search has no gain to tell, so the table has no search line.
    EXPECT_EQ(trafo::report_table(sample_report()).find("Поиск"), std::string::npos);
    const InCharacterSet utf8("C.UTF-8");
    const std::string table = trafo::report_table(thorough_report());
    // What does not fit 80 columns goes on, indented, on the next line.
    EXPECT_NE(table.find("\nПоиск: тщательный; критерий 0.0000312, у точного поиска 0.0000325, "
                         "выигрыш\n  4.00 %\n"),
              std::string::npos)
        << table;
    // Takes everything to the end of the table, so the windings must be its last section. If the
    // heading is absent, substr throws and the test fails here.
    const std::string windings = table.substr(table.find("\nОбмотки"));
    EXPECT_EQ(windings,
              "\nОбмотки при U1 = 230 В, U2 = 12 В под полной нагрузкой (допуск 2 %)\n"
              "  Обмотка 1: 310 витков, ток 5.522 А, плотность тока 3.587 А/мм^2\n"
              "    провод 1.40 мм, в изоляции 1.502 мм (класс 2), сечение 1.405 мм^2\n"
              "    витков в слое 21, слоев 15, толщина 23.230 мм, сопротивление 0.508 Ом\n"
              "  Обмотка 2: 17 витков, ток 105.800 А, плотность тока 2.694 А/мм^2\n"
              "    провод 2×5.00 мм, в изоляции 5.141 мм (класс 2), сечение 25.900 мм^2\n"
              "    витков в слое 3, слоев 6, толщина 31.100 мм, сопротивление 0.00123 Ом\n"
              "  Индукция при этих витках 1.391 Тл, в оптимуме 1.500 Тл (N1 увеличено с 288)\n"
              "  U2 на холостом ходу 12.600 В, под нагрузкой 12.100 В: изменение 4.13 %\n"
              "  Потери в обмотках 29.260 Вт, у модели Pk = 15.500 Вт (отношение 1.888)\n"
              "  Заполнение окна медью 0.368 при Ko = 0.250: больше Ko\n"
              "  Слои не помещаются: нужно 55.530 мм при ширине окна 50 мм,\n"
              "    на 5.530 мм больше: слишком много витков для окна\n");
    // AWG sizes by their names, on the toroid against the hole.
    CalcReport awg = thorough_report();
    // Back to a toroid, whose layers are measured against the hole.
    awg.options.F1 = 1;
    awg.windings->second.wire.size = "AWG 6";
    // Equal to the least count, so the remark that N1 was raised from 288 must disappear.
    awg.windings->first.turns = 288;
    // The misfit reason stays at turns, yet the table must report the spare room: fits alone
    // decides. The needed size is kept consistent, 50 - 1.25 = 48.75.
    awg.windings->fits = true;
    awg.windings->margin_mm = 1.25;
    awg.windings->needed_mm = 48.75;
    const std::string toroidal = trafo::report_table(awg);
    for (const char* line : {"\n    провод 2×AWG 6, в изоляции 5.141 мм (класс 2), сечение",
                             "\n  Индукция при этих витках 1.391 Тл, в оптимуме 1.500 Тл\n",
                             "\n  Слои: нужно отверстие 48.750 мм из 50 мм, запас 1.250 мм\n"})
        EXPECT_NE(toroidal.find(line), std::string::npos) << line << "\nin\n" << toroidal;
    // A terminal of the C locale gets nothing but ASCII of the program's own.
    const InCharacterSet ascii("C");
    // Only the multiplication sign gives way, to the letter x; the Russian text stays the same in
    // either locale.
    EXPECT_NE(trafo::report_table(thorough_report()).find("\n    провод 2x5.00 мм, в изоляции"),
              std::string::npos);
    EXPECT_NE(trafo::report_table(awg).find("\n    провод 2xAWG 6, в изоляции"), std::string::npos);
}

TEST(ReportTable, NotesTheBoundsAndAnExceededTemperature) {
    const std::string table = trafo::report_table(sample_report());
    // Each piece spans whole line ends, so a missing or extra note breaks the match. The line for
    // j, which is inside its range, must end right after its unit.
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

// A ranking's table: the columns' units under their names, as the calculation's table gives them;
// a reason wraps within 80 columns and never parts a number from its unit.
TEST(RankTable, GivesTheColumnsUnitsAndKeepsANumberWithItsUnit) {
    trafo::RankReport rank;
    rank.options = {0, 0, 0};
    rank.catalogue = "c.csv";
    rank.optimum_refusal = "-";
    trafo::RankReport::Entry fits;
    fits.core.name = "A";
    fits.core.a_mm = 10;
    fits.core.cok_mm = 5;
    fits.core.h_mm = 15;
    fits.feasible = true;
    fits.report = sample_report();
    fits.report.core = CalcReport::RatedCore{fits.core, 20, true, 100};
    rank.cores.push_back(fits);
    // The unit would end at column 81, the number at 77.
    for (const char* rest : {" 1.2 Тл, then more.", " 1.2 А/мм^2.", " 1.2 град)", " 12.25 %"}) {
        // With an indent of 4, the 69 letters end at column 73 and "1.2" takes 75 to 77. Wrapping
        // at spaces alone would leave the number behind and move only the unit.
        trafo::RankReport::Entry e;
        e.core.name = "B";
        e.reason = std::string(69, 'x') + rest;
        rank.cores.push_back(e);
    }
    const std::string table = trafo::rank_table(rank, 10);
    // Names and units are matched as one string, so the units must come directly under the names.
    EXPECT_NE(table.find("\n      B       j        t        kpd      Gc      Gk      ves         "
                         "проигрыш\n"
                         "      [Тл]    [А/мм^2] [град]   [%]      [кг]    [кг]    [кг/(В*А)]\n"),
              std::string::npos)
        << table;
    // The line break and the four spaces before each number prove that it moved down together with
    // its unit.
    for (const char* moved : {"\n    1.2 Тл, then more.\n", "\n    1.2 А/мм^2.\n",
                              "\n    1.2 град)\n", "\n    12.25 %\n"})
        EXPECT_NE(table.find(moved), std::string::npos) << moved << "\nin\n" << table;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(text::CharCount(line), 80u) << line;
}

}  // namespace
