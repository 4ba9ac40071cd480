// The catalogue in use and the core a CORE text names.
#include "tools/cores.h"

#include <vector>

#include "run/texts.h"
#include "tools/calc_texts.h"

namespace trafo {

// Settles which catalogue a calculation uses and turns a CORE text into a core, from its
// dimensions or by name from that catalogue. With an empty path `used` points to the built-in
// catalogue, otherwise to the caller's `file`, which must then outlive `used`; after a failed read
// `used` is left as it was.
Status catalogue_in_use(const std::string& path, std::uint8_t type, Catalogue& file,
                        const Catalogue*& used) {
    if (path.empty()) {
        used = &builtin_catalogue(type);
        return Status::Ok();
    }
    if (Status st = read_catalogue(path, type, file); !st) return st;
    used = &file;
    return Status::Ok();
}

Status find_rated_core(const std::string& text, const Catalogue& catalogue, std::uint8_t type,
                       Core& out) {
    namespace ct = calc_text;
    const std::string quoted = in_quotes(text);
    if (gives_dimensions(text)) {
        if (Status st = parse_core_dimensions(text, type, out); !st)
            return Status::Error(ct::say(ct::kRateFault, {quoted, st.message()}));
        return Status::Ok();
    }
    // find_core gets this list for the names to suggest, and the refusal gives them quoted,
    // separated by commas, after the catalogue's name.
    std::vector<std::string> nearest;
    const Core* found = find_core(catalogue, text, &nearest);
    if (!found) {
        std::string names;
        for (const std::string& n : nearest) names += (names.empty() ? "" : ", ") + in_quotes(n);
        return Status::Error(
            ct::say(ct::kRateFault,
                    {quoted, ct::say(ct::kUnknownCore, {in_quotes(catalogue.name), names})}));
    }
    out = *found;
    return Status::Ok();
}

}  // namespace trafo
