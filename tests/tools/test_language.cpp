// trafo-calc speaks the locale's language: Russian under ru_*, English under every other locale
// (C, C.UTF-8, a locale the system does not have), while the data files and the report keep
// their Russian texts and numbers keep their decimal point.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using trafo_test::InLocale;
using trafo_test::Outcome;
using trafo_test::run;

class Language : public trafo_test::ScratchFolderTest {};

struct Said {
    const char* locale;
    std::vector<std::string> args;
    int status;
    const char* expected;  // a part of standard error
};

TEST_F(Language, MessagesFollowTheLocale) {
    const Said cases[] = {
        {"C",
         {"--sweep", "Pg=-1,5"},
         1,
         "calculation refused at 1 of 2 points; first reason: The value in the field \"Overall "
         "power per phase Pg=\" must be above zero, not \"-1\"."},
        {"C.UTF-8", {"--sweep", "Pg=-1"}, 1, "refused at 1 of 1 point;"},
        {"xx_YY.UTF-8", {"--sweep", "Pg=-1"}, 1, "refused at 1 of 1 point;"},
        {"ru_RU.UTF-8",
         {"--sweep", "Pg=-1,5"},
         1,
         "расчет отклонен в 1 из 2 точек; первая причина: Значение в поле «Габаритная мощность на "
         "фазу Pг=» должно быть больше нуля, а записано «-1»."},
        {"ru_RU.UTF-8", {"--sweep", "Pg=-1"}, 1, "в 1 из 1 точки;"},
        {"C", {"--sweep", "F=1e400"}, 2, "--sweep F=1e400: \"1e400\" is too large for a field"},
        {"ru_RU.UTF-8",
         {"--sweep", "F=1e400"},
         2,
         "--sweep F=1e400: «1e400» слишком велико для поля"},
        {"ru_RU.UTF-8", {"--set", "F"}, 2, "--set F: ожидалось NAME=TEXT\nПодробнее: trafo-calc"},
        {"ru_RU.UTF-8",
         {"--plot", "p.gif", "--sweep", "F=1"},
         2,
         "вид рисунка задается расширением"},
        {"C", {"--material", "steel"}, 3, "The induction range is not allowed\n"},
        {"ru_RU.UTF-8",
         {"--material", "steel"},
         3,
         "Недопустимый диапозон\nзадания магнитной индукции\nобратитесь к справочной литературе"},
        {"C",
         {"--sweep", "B.hi=0.4,0.6"},
         1,
         "first reason: The induction range is not allowed for the material: see the reference "
         "literature."},
        {"C",
         {"--max-evaluations", "1"},
         1,
         "the search for the optimum needed more than 1 evaluation of the model."},
        {"C", {"--max-evaluations", "21"}, 1, "more than 21 evaluations of the model."},
        {"ru_RU.UTF-8", {"--max-evaluations", "21"}, 1, "больше 21 вычисления модели."},
        {"ru_RU.UTF-8", {"--max-evaluations", "25"}, 1, "больше 25 вычислений модели."},
        {"C", {"-o", "."}, 1, "The file \".\" is not written: it is a folder, not a regular file."},
        {"ru_RU.UTF-8", {"-o", "."}, 1, "Файл «.» не записан: это папка, а не обычный файл."},
        {"C",
         {"small.inp"},
         1,
         "In the file \"small.inp\" on line 1, the number \"1e-39\" is too near zero"},
        {"ru_RU.UTF-8",
         {"small.inp"},
         1,
         "В файле «small.inp» в строке 1 число «1e-39» слишком близко к нулю"},
        {"C",
         {"missing.inp"},
         1,
         "Could not open the file \"missing.inp\": no such file or folder."},
        {"ru_RU.UTF-8",
         {"--sweep",
          "Pg=-1,-2,-3,-4,-5,-6,-7,-8,-9,-10,-11,-12,-13,-14,-15,-16,"
          "-17,-18,-19,-20,-21"},
         1,
         "в 21 из 21 точки;"},
    };
    std::ofstream(dir / "small.inp") << "1e-39\r\n";
    for (const Said& c : cases) {
        InLocale in(c.locale);
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, c.status) << c.locale;
        EXPECT_NE(o.err.find(c.expected), std::string::npos) << c.locale << ": " << o.err;
        // Nothing of the other language slips in: no Cyrillic in English, no English
        // sentence in Russian.
        const bool cyrillic =
            o.err.find("\xd0") != std::string::npos || o.err.find("\xd1") != std::string::npos;
        if (std::string(c.locale).rfind("ru", 0) == 0)
            EXPECT_EQ(o.err.find("Run with"), std::string::npos) << o.err;
        else
            EXPECT_FALSE(cyrillic) << o.err;
    }
}

// The help is in the locale's language, its option names and words as typed.
TEST_F(Language, TheHelpFollowsTheLocale) {
    std::string english, russian;
    {
        InLocale in("C");
        english = run({"--help"}, dir).out;
    }
    russian = run({"--help"}, dir).out;
    EXPECT_EQ(english.rfind("Usage: trafo-calc", 0), 0u) << english;
    EXPECT_EQ(russian.rfind("Использование: trafo-calc", 0), 0u) << russian;
    for (const char* option : {"--core shell|toroidal", "--sweep", "--set NAME=TEXT", "--plot"}) {
        EXPECT_NE(english.find(option), std::string::npos) << option;
        EXPECT_NE(russian.find(option), std::string::npos) << option;
    }
}

// The table speaks the locale's language through and through, windings and search included;
// in Russian it keeps the program's own texts.
TEST_F(Language, TheTableFollowsTheLocale) {
    const std::vector<std::string> args = {"--search", "thorough", "--voltages", "230,12"};
    std::string english;
    {
        InLocale in("C");
        const Outcome o = run(args, dir);
        ASSERT_EQ(o.status, 0) << o.err;
        english = o.out;
    }
    const Outcome russian = run(args, dir);
    ASSERT_EQ(russian.status, 0) << russian.err;
    EXPECT_EQ(english.find("\xd0"), std::string::npos) << english;
    EXPECT_EQ(english.find("\xd1"), std::string::npos) << english;
    EXPECT_EQ(english.rfind("Optimisation results of the shell-type transformer\n", 0), 0u);
    EXPECT_EQ(russian.out.rfind("Результаты оптимизации бороневого тарнсформатора\n"
                                "Критерий оптимизации:минимум массы\n",
                                0),
              0u)
        << russian.out;
    EXPECT_NE(russian.out.find("на верхней границе диапазона поиска"), std::string::npos);
}

// Whatever the language, the report's lines are those of the results file, and the CSV's numbers
// have a decimal point.
TEST_F(Language, TheReportAndTheNumbersDoNotChange) {
    std::string report, csv;
    for (const char* locale : {"ru_RU.UTF-8", "C"}) {
        InLocale in(locale);
        const Outcome r = run({"--format", "report"}, dir);
        const Outcome s = run({"--sweep", "F=1000,2000"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(s.out.find(",0,"), std::string::npos);
        if (report.empty()) {
            report = r.out, csv = s.out;
        } else {
            EXPECT_EQ(r.out, report);
            EXPECT_EQ(s.out, csv);
        }
    }
}

}  // namespace
