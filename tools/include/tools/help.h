// trafo-calc's options as its help shows them: one entry per option in the group it belongs to,
// from which the help text is made. A new option is one more entry here.
#pragma once

#include <string>
#include <string_view>

namespace trafo_calc {

enum class Group { calculation, output, sweeps, pictures, program };

struct OptionHelp {
    Group group;
    const char* names;  // as the parser takes them: "-o,--output"
    const char* value;  // what follows the option in the help ("FILE.out|-"), "" for a flag
    const char* text;   // in English; help_text() shows it in the user's language
};

// The entry of the option with these names, or nullptr.
const OptionHelp* option_help(std::string_view names);

// The help in the user's language: the usage line, what the command does, the options by group,
// the exit statuses and two examples; lines of at most 79 characters.
std::string help_text();

}  // namespace trafo_calc
