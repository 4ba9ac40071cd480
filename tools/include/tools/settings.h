// The names the command line gives the fields of the input records and the options, and texts
// typed over them: what --set does to the design a calculation starts from, and what each point
// of a sweep does with its swept texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/calculation.h"
#include "run/records.h"
#include "run/status.h"

namespace trafo::sweep {

// What a name stands for.
enum class Target { par, bound, core, criterion, material };

// A field of Par (index 1..18) or of MyBound (1..10 in record order), or an option (index 0).
struct Field {
    std::string name;  // as the command line gives it: Ko .. F, B.lo .. Z.hi, core ...
    Target target = Target::par;
    int index = 0;
    bool numeric() const { return target == Target::par || target == Target::bound; }
    // The same field or option, whatever it was called.
    bool same_as(const Field& o) const { return target == o.target && index == o.index; }
};

// An input by its symbol in the dialog in Latin letters (Ko Kc Kf R Pg B1 AF Fn Fk GMH GMK gc F1
// P1 am gk t F), a bound (B.lo B.hi j.lo ... Z.hi) or one of the options core, criterion,
// material. An unknown name is refused with the list of the known ones.
Status find_field(std::string_view name, Field& out);

// The name of the field a refusal names ("Pg", "B.hi"); empty for none.
std::string field_name(const FieldRef& field);

// The word chosen for an option; one it does not take is refused with the list of those it does.
Status check_option_word(const Field& option, std::string_view word);

// The texts and options every calculation starts from: those of a loaded file or the dialogs'
// defaults, and the options of the command line.
struct Base {
    TPar par;
    TMyBound bound;
    CalcOptions options;
};

// A text typed over a field, or the word chosen for an option.
struct Setting {
    Field field;
    std::string text;
};

// Parses "NAME=TEXT". TEXT is kept as typed for a field; it must fit the field's characters and
// be a number that the field's reals hold (the calculation refuses a value the models cannot
// take, naming the field); for an option it must be one of the option's words.
Status parse_setting(std::string_view definition, Setting& out);

// The text in its field, as if typed into the dialog, or the option set to the word (one of
// the words check_option_word takes).
void type_over(const Field& field, const std::string& text, Base& design);

// The settings typed over the design one after the other; a field given twice is refused.
Status apply_settings(const std::vector<Setting>& settings, Base& design);

}  // namespace trafo::sweep
