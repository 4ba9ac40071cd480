// The program's own words for every number it reads or shows: labels, units and defaults of the
// input parameters, headings and defaults of the search ranges, labels and units of the results,
// and the titles that name the core type and the criterion.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace trafo {

struct ParamText {
    const char* label;  // as in the input dialog, e.g. "Базовая индукция B1="
    const char* unit;   // "" when the row has none
    long double default_value;
};
extern const std::array<ParamText, 18> kParams;  // Par1 .. Par18

struct BoundText {
    const char* symbol;   // B, j, X, Y, Z
    const char* heading;  // the heading the pair of lines stands under
    const char* unit;
    long double lower, upper;  // default range
};
extern const std::array<BoundText, 5> kBounds;

struct ResultText {
    const char* key;  // short key for machine-readable output
    const char* label;
    const char* unit;
};
extern const std::array<ResultText, 18> kResults;  // Res1 .. Res18

// Captions standing above result rows 3 (X, Y, Z), 9 (linear sizes) and 14 (losses).
struct ResultCaption {
    int before_row;
    const char* text;
};
extern const std::array<ResultCaption, 3> kResultCaptions;

extern const char* const kResultTitle[2];    // by core type F1
extern const char* const kCriterionText[2];  // by criterion F2
extern const char* const kCoreTypeText[2];
extern const char* const kMaterialText[3];
extern const char* const kCriterionPrefix;  // "Критерий оптимизации:"

// The three centred lines of the box shown when the upper induction bound exceeds the
// material's limit.
extern const std::array<const char*, 3> kInductionErrorLines;

// The texts above in the language of messages, for trafo-calc's table and pictures: English
// texts through the translator, whose Russian catalogue gives back each text above as it stands.
const char* result_label(int k);            // k = 1..18
const char* result_unit_english(int k);     // k = 1..18, as written: "" when the row has none
const char* result_unit(int k);             // "" when the row has none
const char* result_caption(std::size_t i);  // i indexes kResultCaptions
const char* result_title(int core);         // by core type F1
const char* criterion_prefix();
const char* criterion_text(int criterion);  // by criterion F2
const char* core_type_text(int core);
const char* material_text(int material);  // by material F3

// The same for a design on a given core (a rated core), which is not an optimum: its working
// induction and current density, its relative sizes, and a title naming the core (its name, or
// its dimensions as CORE gives them: "a=40,cok=20,h=60 mm").
const char* rated_result_label(int k);            // k = 1..18
const char* rated_result_caption(std::size_t i);  // i indexes kResultCaptions
std::string rated_title(int core, const std::string& name, const std::string& dimensions);

// A name or a text as a message quotes it: «text» in Russian, "text" in English.
std::string in_quotes(std::string_view text);

// Names of the fields as a message to the user quotes them.
std::string par_field_name(int i);  // the row's label, e.g. «Базовая индукция B1=»
std::string bound_field_name(int k);  // k = 1..10 in MyBound order, e.g. «... индукции: от»

}  // namespace trafo
