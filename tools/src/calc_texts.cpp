// Filling the texts' patterns.
#include "tools/calc_texts.h"

namespace trafo::calc_text {

// Builds a message by putting the arguments, in order, in place of the pattern's {} pairs; once
// they run out, further {} stay as written, and surplus arguments are dropped.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
            arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace trafo::calc_text
