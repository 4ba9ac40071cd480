// The words of trafo-calc's help, in English and marked for the catalogues.
#include "tools/help.h"

#include "base/i18n.h"
#include "text/utf8.h"

namespace trafo_calc {

namespace {

using base::tr_mark;

// Holds the table of options and prints it as the program's wrapped and translated help. Each row
// gives a group, the names, the form of the value and a text that is only marked here; base::tr
// translates it when help_text runs, so the language in force at that moment counts. help_text
// goes through the groups in turn and keeps the table's order within each, so moving a row moves
// it in the help. option_help finds a row by its names.
const OptionHelp kOptions[] = {
    {Group::calculation, "--core", "shell|toroidal", tr_mark("core type (default shell)")},
    {Group::calculation, "--criterion", "mass|volume",
     tr_mark("optimisation criterion: minimum mass (the default) or volume")},
    {Group::calculation, "--material", "ferrite|permalloy|steel",
     tr_mark("core material, which limits the induction range (default ferrite)")},
    {Group::calculation, "--set", "NAME=TEXT",
     tr_mark("type TEXT into the field NAME (as for --sweep) over the file's or the default text; "
             "repeat for more fields")},
    {Group::calculation, "--search", "exact|thorough",
     tr_mark("exact: the nine pattern searches of the interactive program (the default); "
             "thorough: from them on to the best design within the allowed temperature rise, "
             "with the gain on the exact search")},
    {Group::calculation, "--voltages", "U1,U2",
     tr_mark("rms voltages of the first and the second winding in volts: the windings (turns for "
             "U2 at full load, currents, enamelled wires, resistances, layers against the window, "
             "copper fill) of the optimum, or with --rate of the design on the core, in the table, "
             "the JSON, a sweep's columns and the drawing")},
    {Group::calculation, "--voltage-tolerance", "PERCENT",
     tr_mark("with --voltages: U2 at full load at most PERCENT above U2 (default 2; above 0, below "
             "50)")},
    {Group::calculation, "--wire", "iec|awg",
     tr_mark("with --voltages: the wire sizes, metric R20 0.100 ... 5.00 mm (iec, the default) or "
             "AWG")},
    {Group::calculation, "--wire-grade", "1|2|3",
     tr_mark("with --voltages: the enamel's grade, whose overall diameter the layers take "
             "(default 2; for AWG 1 single, 2 heavy, 3 triple build)")},
    {Group::calculation, "--bobbin", "MM",
     tr_mark("with --voltages: the shell-type bobbin's wall and flanges in mm (default 1)")},
    {Group::calculation, "--layer-insulation", "MM",
     tr_mark("with --voltages: insulation between the layers of a winding in mm (default 0.05)")},
    {Group::calculation, "--winding-insulation", "MM",
     tr_mark("with --voltages: insulation between the two windings in mm (default 0.2)")},
    {Group::calculation, "--rate", "CORE",
     tr_mark("the best design on a given core instead of the optimum: a name from the catalogue "
             "in use, or the core's dimensions in mm, a=A,cok=C,h=H[,b=S] (shell) or "
             "od=D,id=d,h=H (toroidal); with its largest power, or why it cannot do the job")},
    {Group::calculation, "--rank", "",
     tr_mark("rate every core of the catalogue in use and list those that do the job, lightest "
             "first, with the penalty against the continuous optimum, then the others")},
    {Group::calculation, "--catalogue", "FILE.csv",
     tr_mark("the cores of --rate and --rank from this file instead of the built-in catalogue "
             "of the core type")},
    {Group::calculation, "--top", "N",
     tr_mark("the cores of each kind the --rank table lists (default 10)")},
    {Group::calculation, "--max-evaluations", "N",
     tr_mark(
         "refuse a calculation (each point of a sweep) that needs more than N evaluations of the "
         "objective")},
    {Group::output, "--format", "FORMAT",
     tr_mark("what standard output gets: table (the default), report (the results report's lines), "
             "json or csv (one row); for a sweep csv (the default) or json")},
    {Group::output, "-o,--output", "FILE.out|-",
     tr_mark(
         "also write the results report into FILE.out; - writes it on standard output instead")},
    {Group::sweeps, "--sweep", "NAME=FROM:TO:COUNT[:log]|NAME=V1,V2,...",
     tr_mark(
         "a grid of calculations: COUNT points from FROM to TO (geometrically spaced with :log) or "
         "the listed values of an input (Ko Kc Kf R Pg B1 AF Fn Fk GMH GMK gc F1 P1 am gk t F), a "
         "bound (B.lo B.hi j.lo j.hi X.lo X.hi Y.lo Y.hi Z.lo Z.hi) or an option (core, criterion, "
         "material); repeat for more axes, the first varying slowest")},
    {Group::sweeps, "--jobs", "N",
     tr_mark("worker threads of a sweep (default: one per CPU the process may run on)")},
    {Group::sweeps, "--shard", "K/N",
     tr_mark("compute only the K-th of N contiguous slices of the sweep's grid")},
    {Group::pictures, "--drawing", "FILE",
     tr_mark("draw the design of one calculation to scale with its sizes: the optimum, or with "
             "--rate the design on the core (FILE.svg, .png or .pdf)")},
    {Group::pictures, "--plot", "FILE",
     tr_mark("plot a sweep of one or two parameters against the first (FILE.svg, .png or .pdf)")},
    {Group::program, "-h,--help", "", tr_mark("print this help and exit")},
    {Group::program, "--version", "", tr_mark("print the version and exit")},
};

// Indexed by the value of Group, so the titles must stand in the enumeration's order; a new group
// needs its title at the same place.
constexpr const char* kGroupTitles[] = {tr_mark("Calculation:"), tr_mark("Output:"),
                                        tr_mark("Sweeps:"), tr_mark("Pictures:"),
                                        tr_mark("Other:")};

// Broken into lines by hand, since help_text prints it without add_wrapped; a translation has to
// keep its own lines short enough.
constexpr const char* kUsage = tr_mark(
    "Usage: trafo-calc [OPTION]... [FILE.inp|-]\n"
    "Find the optimal design of a shell-type or toroidal power transformer from the\n"
    "texts of an input data file (- for standard input; without it the default\n"
    "texts of the dialogs), as the interactive program trafo does, or sweep a grid\n"
    "of such calculations.\n");

// Unwrapped like the usage. Its last line break ends the line "say why)", and the one help_text
// adds makes the empty line before the examples.
constexpr const char* kExitStatus = tr_mark(
    "Exit status:\n"
    "  0  done\n"
    "  1  the input file, the calculation or an output refused (the message says\n"
    "     why)\n"
    "  2  wrong usage: nothing was calculated\n"
    "  3  the induction range is not allowed for the material\n"
    "  4  a sweep done, every row written, but some points refused (their rows\n"
    "     say why)\n");

constexpr const char* kExamples = tr_mark(
    "Examples:\n"
    "  trafo-calc --core toroidal --set F=400 --drawing core.pdf design.inp\n"
    "  trafo-calc --sweep F=50:100000:30:log --sweep t=40,60 --plot f.png > f.csv\n");

// Option texts begin after 30 characters and lines end at 79, which leaves 49 characters a line
// for the text.
constexpr std::size_t kWidth = 79, kTextColumn = 30;

// "--core shell|toroidal", "-o, --output FILE.out|-".
std::string heading(const OptionHelp& o) {
    // A copy, because the blank after the comma is for display only; option_help compares with the
    // table's own spelling.
    std::string names = o.names;
    if (const std::size_t comma = names.find(','); comma != std::string::npos)
        names.replace(comma, 1, ", ");
    // An empty value marks an option that takes none, and its names then get no trailing blank.
    return "  " + names + (*o.value ? std::string(" ") + o.value : "");
}

// The text in words from the text column, the first line after the heading when it fits; widths
// in characters, whatever the language.
void add_wrapped(std::string& out, std::string line, std::string_view text) {
    const auto width = [](const std::string& s) { return text::CharCount(s); };
    // At least two blanks must part heading and text: a heading of 28 characters still shares its
    // line with the text, one of 29 stands alone and the text begins on the next line.
    if (width(line) + 2 > kTextColumn) {
        out += line + "\n";
        line.clear();
    }
    // resize counts bytes, which agrees with the character count because the table's names and
    // values are plain ASCII.
    line.resize(kTextColumn, ' ');
    bool empty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // After the last word there is no blank, and the emptied text ends the loop.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // A word joins the line when the line with a blank and the word stays within 79: after 70
        // characters a word of 8 fits and one of 9 goes on the next line. The first word on a line
        // is placed whatever its length, so an overlong one runs past the edge instead of leaving
        // an empty line.
        if (!empty && width(line) + 1 + text::CharCount(word) > kWidth) {
            out += line + "\n";
            line.assign(kTextColumn, ' ');
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
    }
    // The loop writes a line only when the next word overflows it, so the last one is still
    // pending here.
    out += line + "\n";
}

}  // namespace

// Compares the whole names column, so "-o,--output" is found and "--output" alone is not. The
// pointer leads into the static table and stays valid; null means that no row matches.
const OptionHelp* option_help(std::string_view names) {
    for (const OptionHelp& o : kOptions)
        if (names == o.names) return &o;
    return nullptr;
}

std::string help_text() {
    std::string out = base::tr(kUsage);
    // The loop ends at Group::program, which must stay the last enumerator for every group to be
    // printed.
    for (int g = 0; g <= static_cast<int>(Group::program); ++g) {
        out += std::string("\n") + base::tr(kGroupTitles[g]) + "\n";
        // One pass over the table for each group, so the rows of a group need not stand together.
        for (const OptionHelp& o : kOptions)
            if (static_cast<int>(o.group) == g) add_wrapped(out, heading(o), base::tr(o.text));
    }
    return out + "\n" + base::tr(kExitStatus) + "\n" + base::tr(kExamples);
}

}  // namespace trafo_calc
