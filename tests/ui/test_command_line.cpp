// The interactive program's command line: what each call asks for, and what is a wrong call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/command_line.h"

namespace {

using trafo::ui::CommandLine;
using Action = CommandLine::Action;

// A table of argument lists goes through ParseCommandLine one row at a time, and the action, file
// and error of each result are compared with the row. Checking all three also pins what must stay
// empty: a request for help carries no file, and a run carries no error.
TEST(CommandLine, EachCallAsksForOneThing) {
    const struct {
        // Arguments without the program's name, so an empty list is a bare start and expects run
        // with no file.
        std::vector<std::string> args;
        Action action;
        // Stays empty on a usage error, even when a good name came first, as in "a.inp b.inp".
        std::string file;
        // Compared whole, so rewording a message in the parser means changing its row here; the
        // ESC byte in an echoed argument is expected back as U+FFFD.
        std::string error;
    } cases[] = {
        {{}, Action::run, "", ""},
        {{"data.inp"}, Action::run, "data.inp", ""},
        {{"--help"}, Action::help, "", ""},
        {{"-h"}, Action::help, "", ""},
        {{"--version"}, Action::version, "", ""},
        {{"--version", "--help"}, Action::help, "", ""},
        {{"--help", "--version"}, Action::help, "", ""},  // help whatever the order
        {{"--", "-odd.inp"}, Action::run, "-odd.inp", ""},
        {{"--", "--help"}, Action::run, "--help", ""},
        {{"-x"}, Action::usage_error, "", "неизвестный параметр «-x»"},
        {{"--file=a.inp"}, Action::usage_error, "", "неизвестный параметр «--file=a.inp»"},
        {{"--\x1b[2J"}, Action::usage_error, "", "неизвестный параметр «--\uFFFD[2J»"},
        {{"a.inp", "b.inp"},
         Action::usage_error,
         "",
         "лишний аргумент «b.inp»: файл данных задается один"},
        {{""}, Action::usage_error, "", "пустое имя файла"},
        {{"-"},
         Action::usage_error,
         "",
         "данные со стандартного ввода здесь не читаются: задайте имя файла"},
    };
    for (const auto& c : cases) {
        std::string call;
        // Labels a failure with its row, such as " --version --help"; the row with no arguments
        // gives an empty label.
        for (const std::string& a : c.args) call += " " + a;
        const CommandLine got = trafo::ui::ParseCommandLine(c.args);
        // EXPECT rather than ASSERT, so one mismatch hides neither the other fields nor later
        // rows.
        EXPECT_EQ(got.action, c.action) << call;
        EXPECT_EQ(got.file, c.file) << call;
        EXPECT_EQ(got.error, c.error) << call;
    }
}

}  // namespace
