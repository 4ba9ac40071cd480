// The command line of the interactive program: an input data file to start with, or a request
// for its help or version. Read before the terminal is taken, so a wrong call costs no screen.
#pragma once

#include <string>
#include <vector>

namespace trafo::ui {

struct CommandLine {
    enum class Action { run, help, version, usage_error };
    Action action = Action::run;
    std::string file;   // the input data file to load at the start; "" for none
    std::string error;  // what is wrong with the call, for usage_error
};

// Reads the arguments after the program's name: "--help" (or "-h"), "--version", at most one
// file name; "--" ends the options, so that a file whose name starts with '-' can be given.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The texts printed for --help, --version and after a usage error (each ends with a newline).
std::string HelpText();
std::string VersionText();
// The program's version, the build's project version (e.g. "0.1.0").
const char* ProgramVersion();
std::string UsageLine();

}  // namespace trafo::ui
