// trafo-calc speaks the locale's language: Russian under ru_*, English under every other locale
// (C, C.UTF-8, a locale the system does not have), while the data files and the report keep
// their Russian texts and numbers keep their decimal point. The plot and the drawing speak
// the locale's language as well.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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
         4,
         "calculation refused at 1 of 2 points; first reason: The value in the field \"Overall "
         "power per phase Pg=\" must be above zero, not \"-1\"."},
        {"C.UTF-8", {"--sweep", "Pg=-1"}, 4, "refused at 1 of 1 point;"},
        {"xx_YY.UTF-8", {"--sweep", "Pg=-1"}, 4, "refused at 1 of 1 point;"},
        {"ru_RU.UTF-8",
         {"--sweep", "Pg=-1,5"},
         4,
         "расчет отклонен в 1 из 2 точек; первая причина: Значение в поле «Габаритная мощность на "
         "фазу Pг=» должно быть больше нуля, а записано «-1»."},
        {"ru_RU.UTF-8", {"--sweep", "Pg=-1"}, 4, "в 1 из 1 точки;"},
        {"C", {"--sweep", "F=1e400"}, 2, "--sweep F=1e400: \"1e400\" is too large for a field"},
        {"ru_RU.UTF-8",
         {"--sweep", "F=1e400"},
         2,
         "--sweep F=1e400: «1e400» слишком велико для поля"},
        {"ru_RU.UTF-8",
         {"--set", "F"},
         2,
         "trafo-calc: --set F: ожидалось NAME=TEXT\nПодробнее о параметрах: «trafo-calc "
         "--help».\n"},
        {"ru_RU.UTF-8",
         {"--plot", "p.gif", "--sweep", "F=1"},
         2,
         "вид рисунка задается расширением"},
        {"C",
         {"--material", "steel"},
         3,
         "trafo-calc: the upper bound of B, B.hi = 0.50 T, is above the limit of the material "
         "steel, 0.3 T: give B.hi at most 0.3 or choose another material\n"},
        {"ru_RU.UTF-8", {"--material", "permalloy", "--set", "B.hi=1.25"}, 3, "B.hi = 1.25 Тл"},
        {"C",
         {"--sweep", "B.hi=0.4,0.6"},
         4,
         "first reason: the upper bound of B, B.hi = 0.6 T, is above the limit of the material "
         "ferrite, 0.5 T: give B.hi at most 0.5 or choose another material\n"},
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
        {"C",
         {"--sweep", "core=shell,toroidal", "--plot", "p.svg"},
         2,
         "--plot: the first --sweep (core) is the horizontal axis and must be an input or a "
         "bound"},
        {"ru_RU.UTF-8",
         {"--sweep", "F=1", "--sweep", "R=1", "--sweep", "Ko=1", "--plot", "p.svg"},
         2,
         "--plot требует перебора одного или двух параметров"},
        {"ru_RU.UTF-8",
         {"--sweep",
          "Pg=-1,-2,-3,-4,-5,-6,-7,-8,-9,-10,-11,-12,-13,-14,-15,-16,"
          "-17,-18,-19,-20,-21"},
         4,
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
        const bool russian = std::string(c.locale).rfind("ru", 0) == 0;
        if (russian)
            EXPECT_EQ(o.err.find("Try"), std::string::npos) << o.err;
        else
            EXPECT_FALSE(cyrillic) << o.err;
        // One line, the program's name first; a usage error adds where help is.
        const std::string try_help = russian ? "Подробнее о параметрах: «trafo-calc --help».\n"
                                             : "Try 'trafo-calc --help' for more information.\n";
        const std::string first = o.err.substr(0, o.err.find('\n') + 1);
        EXPECT_EQ(first.rfind("trafo-calc: ", 0), 0u) << o.err;
        EXPECT_EQ(o.err.substr(first.size()), c.status == 2 ? try_help : "") << o.err;
    }
}

// CLI11's own complaints come in the program's words, in each language, with its name first.
TEST_F(Language, TheParsersComplaintsAreTheProgramsWords) {
    const Said cases[] = {
        {"C", {"--bogus"}, 2, "trafo-calc: unexpected argument: --bogus\n"},
        {"C", {"a.inp", "b.inp", "c.inp"}, 2, "trafo-calc: unexpected arguments: b.inp c.inp\n"},
        {"C", {"--core"}, 2, "trafo-calc: --core needs a value\n"},
        {"C",
         {"--core", "ring"},
         2,
         "trafo-calc: --core: \"ring\" is not one of shell, toroidal\n"},
        {"C",
         {"--jobs", "0"},
         2,
         "trafo-calc: --jobs: \"0\" is not a whole number from 1 to 4096\n"},
        {"ru_RU.UTF-8", {"--bogus"}, 2, "trafo-calc: лишний аргумент: --bogus\n"},
        {"ru_RU.UTF-8", {"--core"}, 2, "trafo-calc: --core: не задано значение\n"},
        {"ru_RU.UTF-8",
         {"--core", "ring"},
         2,
         "trafo-calc: --core: «ring» не входит в число допустимых"},
    };
    for (const Said& c : cases) {
        InLocale in(c.locale);
        const Outcome o = run(c.args, dir);
        EXPECT_EQ(o.status, c.status) << c.locale;
        EXPECT_EQ(o.err.rfind(c.expected, 0), 0u) << c.locale << ": " << o.err;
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

// The widest tables there are, of either core, with every note and the windings of a heavy
// current on parallel wires, fit 80 columns in either language; in the C locale the table is
// ASCII, its rise in kelvin and its losses in watts.
TEST_F(Language, EveryTableFitsEightyColumns) {
    const std::vector<std::vector<std::string>> kinds = {
        {"--search", "thorough", "--voltages", "230,12", "--set", "Pg=20000", "--set", "F=400"},
        {"--search", "thorough", "--voltages", "230,12", "--set", "Pg=20000", "--set", "F=400",
         "--core", "toroidal", "--criterion", "volume"},
        {"--set", "t=0.1", "--voltages", "100000,1000", "--set",
         "Pg=1000000"},  // the rise exceeded
        {"--set", "t=0.1", "--core", "toroidal", "--material", "steel", "--set", "B.hi=0.3"},
    };
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        InLocale in(locale);
        for (const std::vector<std::string>& args : kinds) {
            const Outcome o = run(args, dir);
            ASSERT_EQ(o.status, 0) << o.err;
            std::istringstream lines(o.out);
            int count = 0;
            for (std::string line; std::getline(lines, line); ++count) {
                std::size_t columns = 0;
                for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
                EXPECT_LE(columns, 80u) << locale << ": " << line;
                EXPECT_TRUE(line.empty() || line.back() != ' ') << locale << ": " << line;
            }
            EXPECT_GE(count, 24) << o.out;
            if (std::string(locale) == "C") {
                for (unsigned char c : o.out) ASSERT_LT(c, 0x80) << o.out;
                EXPECT_NE(o.out.find("[K]\n"), std::string::npos) << o.out;
                EXPECT_NE(o.out.find("in the core Pc=                      "), std::string::npos);
                EXPECT_NE(o.out.find("[W]\n  in the windings Pk="), std::string::npos) << o.out;
            }
        }
    }
}

bool has_cyrillic(const std::string& s) {
    return s.find("\xd0") != std::string::npos || s.find("\xd1") != std::string::npos;
}

// What a picture in one language must say, and (as a <title> element) be called.
struct PictureWords {
    const char* locale;
    std::string plot_title, drawing_title;
    std::vector<std::string> plot, drawing;
};

// The plot and the drawing are drawn by the pictures' plug-in, which holds a translator of its
// own: their words are the locale's all the same, and their numbers keep the decimal point.
TEST_F(Language, ThePicturesFollowTheLocale) {
    const PictureWords cases[] = {
        {"C",
         "Shell-type transformer optimisation results",
         "Optimal shell-type transformer",
         {"Transformer mass", "Optimal current density", "j [A/mm²]", "Working frequency F [Hz]",
          "Core material", "permalloy", "allowed temperature rise"},
         {"Front view", "A–A", "width of the centre limb", "height of the window Z·am", "Core type",
          "Optimisation criterion", "Scale", "winding 1: 38 turns, wire 1.40 mm, layers 5",
          "winding 2: 2 turns, wire 2×5.00 mm, layers 2",
          "core (in section): one shell core, outer corners r = 0.707·am as in the model's "
          "volume"}},
        {"ru_RU.UTF-8",
         "Результаты оптимизации броневого трансформатора",
         "Оптимальный броневой трансформатор",
         {"Масса трансформатора", "Оптимальная плотность тока", "j [А/мм²]",
          "Рабочая частота F [Гц]", "Материал сердечника", "пермаллой", "допустимый перегрев"},
         {"Вид спереди", "А–А", "ширина центрального стержня", "высота окна Z·am", "Тип сердечника",
          "Критерий оптимизации", "Масштаб", "обмотка 1: 38 вит., провод 1.40 мм, слоев 5",
          "обмотка 2: 2 вит., провод 2×5.00 мм, слоев 2",
          "магнитопровод (в разрезе): единый броневой, наружные углы r = 0.707·am, как в объеме "
          "модели"}},
    };
    for (const PictureWords& c : cases) {
        SCOPED_TRACE(c.locale);
        InLocale in(c.locale);
        const Outcome plotted = run(
            {"--sweep", "F=1000,2000", "--sweep", "material=ferrite,permalloy", "--plot", "p.svg"},
            dir);
        ASSERT_EQ(plotted.status, 0) << plotted.err;
        const Outcome drawn = run({"--voltages", "230,12", "--drawing", "d.svg"}, dir);
        ASSERT_EQ(drawn.status, 0) << drawn.err;
        const std::string plot = trafo_test::slurp(dir / "p.svg"),
                          drawing = trafo_test::slurp(dir / "d.svg");
        EXPECT_NE(plot.find("<title>" + c.plot_title + "</title>"), std::string::npos);
        EXPECT_NE(drawing.find("<title>" + c.drawing_title + "</title>"), std::string::npos);
        for (const std::string& w : c.plot) EXPECT_NE(plot.find(w), std::string::npos) << w;
        for (const std::string& w : c.drawing)
            EXPECT_NE(drawing.find(">" + w + "<"), std::string::npos) << w;
        // The numbers with their decimal point: the induction axis's labels, and am of the
        // default design in the table of sizes, in mm.
        // An empty text (a panel without unit) is never looked up: gettext would answer with
        // the catalogue's header.
        EXPECT_EQ(plot.find("Project-Id-Version"), std::string::npos);
        EXPECT_EQ(drawing.find("Project-Id-Version"), std::string::npos);
        EXPECT_NE(plot.find(">0.5<"), std::string::npos);
        EXPECT_NE(drawing.find(">12.02<"), std::string::npos);
        if (std::string(c.locale) == "C") {
            EXPECT_FALSE(has_cyrillic(plot));
            EXPECT_FALSE(has_cyrillic(drawing));
        }
    }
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
