// Names of fields and options, and texts typed over them.
#include "tools/settings.h"

#include <algorithm>
#include <array>

#include "run/MyProc2.h"
#include "text/utf8.h"
#include "tools/calc_texts.h"
#include "tools/report.h"

namespace trafo::sweep {

namespace {

// The inputs by their symbols in the dialog, Latin letters, in the order of Par1 .. Par18.
constexpr std::array<const char*, 18> kParNames = {"Ko", "Kc", "Kf", "R",   "Pg",  "B1",
                                                   "AF", "Fn", "Fk", "GMH", "GMK", "gc",
                                                   "F1", "P1", "am", "gk",  "t",   "F"};
// The bounds in MyBound order: Boundl1, Boundr1, ..., Boundl5, Boundr5.
constexpr std::array<const char*, 10> kBoundNames = {"B.lo", "B.hi", "j.lo", "j.hi", "X.lo",
                                                     "X.hi", "Y.lo", "Y.hi", "Z.lo", "Z.hi"};

// The name is the option's word before the '=', and the target alone says which option of the
// design it sets; find_field therefore gives an option the index 0.
struct OptionName {
    const char* name;
    Target target;
};
constexpr std::array<OptionName, 3> kOptionNames = {{
    {"core", Target::core},
    {"criterion", Target::criterion},
    {"material", Target::material},
}};

// The flag is the word's position in the list, so the second name gives 1. A word not in the list
// gives the list's size, one past the last flag, so the word must have passed check_option_word
// first.
template <class Names>
std::uint8_t flag_of(const Names& names, const std::string& word) {
    return static_cast<std::uint8_t>(std::find(names.begin(), names.end(), word) - names.begin());
}

// The words an option takes, in the order of its flag values; empty for a field.
std::vector<std::string> option_words(Target target) {
    switch (target) {
        case Target::core:
            return {kCoreNames.begin(), kCoreNames.end()};
        case Target::criterion:
            return {kCriterionNames.begin(), kCriterionNames.end()};
        case Target::material:
            return {kMaterialNames.begin(), kMaterialNames.end()};
        case Target::par:
        case Target::bound:
            break;
    }
    return {};
}

}  // namespace

// Names are compared exactly, case included, first with the inputs, then the bounds, then the
// options. out is written only on a match; otherwise the error lists every name that would have
// been taken.
Status find_field(std::string_view name, Field& out) {
    const auto found = [&](Target target, int index) {
        // A whole new Field is assigned. When the caller passes an Axis, only its Field part is
        // replaced and its values stay as they were.
        out = Field{std::string(name), target, index};
        return Status::Ok();
    };
    // Indices count from 1, as the records do: "Ko" is par 1 and "F" is par 18. "F1" is par 13
    // here and has nothing to do with options.F1, which is set under the name "core".
    for (int i = 0; i < 18; ++i)
        if (name == kParNames[i]) return found(Target::par, i + 1);
    for (int i = 0; i < 10; ++i)
        if (name == kBoundNames[i]) return found(Target::bound, i + 1);
    for (const OptionName& o : kOptionNames)
        if (name == o.name) return found(o.target, 0);
    // Each name brings its own trailing space, so the three option names can be joined on
    // directly.
    std::string names;
    for (const char* n : kParNames) names += std::string(n) + " ";
    for (const char* n : kBoundNames) names += std::string(n) + " ";
    return Status::Error(
        calc_text::say(calc_text::kUnknownName, {name, names + "core criterion material"}));
}

// The way back from a record and its index, counted from 1, to the name that find_field takes. An
// index outside the list makes at() throw; 0 wraps round to a huge position and throws too. A
// reference to no record gives an empty name.
std::string field_name(const FieldRef& field) {
    switch (field.record) {
        case FieldRef::Record::par:
            return kParNames.at(static_cast<std::size_t>(field.index - 1));
        case FieldRef::Record::bound:
            return kBoundNames.at(static_cast<std::size_t>(field.index - 1));
        case FieldRef::Record::none:
            break;
    }
    return "";
}

// The word must equal one of the option's words exactly. A numeric field has no words, so every
// word would be refused for it; callers ask numeric() first.
Status check_option_word(const Field& option, std::string_view word) {
    const std::vector<std::string> words = option_words(option.target);
    if (std::find(words.begin(), words.end(), word) != words.end()) return Status::Ok();
    std::string allowed;
    for (const std::string& w : words) allowed += (allowed.empty() ? "" : ", ") + w;
    return Status::Error(calc_text::say(calc_text::kUnknownWord, {option.name, word, allowed}));
}

// Reads NAME=TEXT, split at the first '=', so any later '=' belongs to the text. A number is
// checked for length and then for its value, an option for its word, so that type_over can later
// store the text without checks of its own.
Status parse_setting(std::string_view definition, Setting& out) {
    const auto fault = [&](const std::string& what) {
        return Status::Error(calc_text::say(calc_text::kSetFault, {definition, what}));
    };
    const std::size_t eq = definition.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return fault(calc_text::say(calc_text::kExpectedSetting));
    Setting s;
    if (Status st = find_field(definition.substr(0, eq), s.field); !st) return fault(st.message());
    s.text = std::string(definition.substr(eq + 1));
    // The length limit is asked of field 1 of a fresh record and stands for all the fields of that
    // record.
    if (s.field.numeric()) {
        const std::size_t room =
            s.field.target == Target::par ? TPar{}[1].max_length() : TMyBound{}[1].max_length();
        if (text::CharCount(s.text) > room)
            return fault(calc_text::say(calc_text::kTextTooLong, {std::to_string(room)}));
        // Read as the calculation reads the field: a text that is no number is a mistake of the
        // command line, found before anything is calculated.
        switch (MyProc2::read_number(s.text).outcome) {
            case MyProc2::NumberRead::Outcome::ok:
                break;
            case MyProc2::NumberRead::Outcome::not_a_number:
                return fault(calc_text::say(calc_text::kNotANumber, {s.text}));
            case MyProc2::NumberRead::Outcome::too_large:
                return fault(calc_text::say(calc_text::kTooLarge, {s.text}));
            case MyProc2::NumberRead::Outcome::too_small:
                return fault(calc_text::say(calc_text::kTooSmall, {s.text}));
        }
    } else if (Status st = check_option_word(s.field, s.text); !st) {
        return fault(st.message());
    }
    // Reached only when every check has passed, so a refused definition leaves the caller's
    // setting untouched.
    out = std::move(s);
    return Status::Ok();
}

// Puts a text where its target says: a field takes the text itself, an option takes the flag of
// its word. Nothing is checked here, so the text must come from parse_setting or from an axis,
// whose words and numbers were checked when read.
void type_over(const Field& field, const std::string& text, Base& design) {
    switch (field.target) {
        case Target::par:
            design.par[static_cast<std::size_t>(field.index)] = text;
            break;
        case Target::bound:
            design.bound[static_cast<std::size_t>(field.index)] = text;
            break;
        case Target::core:
            design.options.F1 = flag_of(kCoreNames, text);
            break;
        case Target::criterion:
            design.options.F2 = flag_of(kCriterionNames, text);
            break;
        case Target::material:
            design.options.F3 = flag_of(kMaterialNames, text);
            break;
    }
}

// Each setting is compared with those before it, and a field set twice is refused rather than
// letting the last one win. The settings ahead of the repeated one are already in design when the
// error is returned.
Status apply_settings(const std::vector<Setting>& settings, Base& design) {
    for (std::size_t a = 0; a < settings.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b)
            if (settings[b].field.same_as(settings[a].field))
                return Status::Error(
                    calc_text::say(calc_text::kSetTwice, {settings[a].field.name}));
        type_over(settings[a].field, settings[a].text, design);
    }
    return Status::Ok();
}

}  // namespace trafo::sweep
