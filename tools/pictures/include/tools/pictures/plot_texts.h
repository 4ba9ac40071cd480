// Every text that the plot of a sweep shows, in one table: the page's headings, the panels'
// headings, symbols and units, the legend's entries, the swept parameters' names and the plot's
// own refusals. The plot and the code that turns sweeps into plots take their words from here
// and nowhere else.
//
// Each is a message in its English form, translated where it is used (base::tr): under a Russian
// translator the plot reads as it always has. An English unit writes its powers and products in
// ASCII (dm^3, V*A), as every message does; the plot shows them typeset (dm³, V·A).
#pragma once

#include <array>
#include <string>

#include "base/i18n.h"

namespace trafo::pictures::plot_texts {

using base::tr_mark;

// A text of the table in the language of messages; "" stays "" (gettext would give its header).
inline std::string said(const char* english) { return *english ? base::tr(english) : ""; }

// The page's heading: by core type, and when the core type is itself swept.
inline constexpr std::array<const char*, 2> kTitle = {
    tr_mark("Shell-type transformer optimisation results"),
    tr_mark("Toroidal transformer optimisation results")};
inline constexpr const char* kTitleAnyCore = tr_mark("Transformer optimisation results");
// The page's document title (a PDF's metadata) when the heading is empty.
inline constexpr const char* kDocumentTitle = tr_mark("Transformer optimisation plot");

// A panel: its heading, the quantity's symbol and its unit on the vertical axis (the symbols
// read alike in every language).
struct PanelText {
    const char* heading;
    const char* symbol;
    const char* unit;
};
inline constexpr PanelText kMass{tr_mark("Transformer mass"), "Gk + Gc", tr_mark("kg")};
inline constexpr PanelText kVolumeDm3{tr_mark("Transformer volume"), "V", tr_mark("dm^3")};
inline constexpr PanelText kVolumeCm3{tr_mark("Transformer volume"), "V", tr_mark("cm^3")};
inline constexpr PanelText kTemperature{tr_mark("Temperature rise"), "t", tr_mark("K")};
inline constexpr PanelText kEfficiency{tr_mark("Efficiency"), "kpd", "%"};
inline constexpr PanelText kCoreLosses{tr_mark("Power losses in the core"), "Pc", tr_mark("W")};
inline constexpr PanelText kWindingLosses{tr_mark("Power losses in the windings"), "Pk",
                                          tr_mark("W")};
inline constexpr PanelText kInduction{tr_mark("Optimal working induction"), "B", tr_mark("T")};
inline constexpr PanelText kCurrentDensity{tr_mark("Optimal current density"), "j",
                                           tr_mark("A/mm^2")};
inline constexpr PanelText kRatedInduction{tr_mark("Working induction"), "B", tr_mark("T")};
inline constexpr PanelText kRatedCurrentDensity{tr_mark("Current density"), "j", tr_mark("A/mm^2")};
inline constexpr PanelText kSizeX{tr_mark("Relative size X"), "X", ""};
inline constexpr PanelText kSizeY{tr_mark("Relative size Y"), "Y", ""};
inline constexpr PanelText kSizeZ{tr_mark("Relative size Z"), "Z", ""};

// Said after an axis's quantity when the axis is logarithmic.
inline constexpr const char* kLogScale = tr_mark("log scale");

// The legend.
inline constexpr const char* kOptimum = tr_mark("optimum");
inline constexpr const char* kRatedDesign = tr_mark("design on the core");
inline constexpr const char* kAllowedRise = tr_mark("allowed temperature rise");
inline constexpr const char* kAllowedRiseOfCurve =
    tr_mark("allowed temperature rise (dashes of the curve's colour)");
inline constexpr const char* kSearchRange = tr_mark("bounds of the search range");
inline constexpr const char* kOnBound = tr_mark("variable on a bound of its range");
inline constexpr const char* kRiseExceeded = tr_mark("temperature rise above the allowed one");
inline constexpr const char* kRefused =
    tr_mark("on the axis, in the curve's colour: calculation refused");
// A series of which no point was calculated: "R = 2: every point refused".
inline constexpr const char* kSeriesRefused = tr_mark("{1}: every point refused");
// "shown: 12 of 200 curves", when there are more curves than the legend can take: the pattern,
// by the count of all curves.
inline const char* curves_shown(unsigned long all) {
    return base::trn("shown: {1} of {2} curve", "shown: {1} of {2} curves", all);
}

// The conditions under the heading, what every curve of the page has in common: the options that
// are not swept, the search, then the inputs that differ from their defaults.
inline constexpr const char* kConditionCore = tr_mark("core: {1}");
inline constexpr const char* kConditionCriterion = tr_mark("criterion: {1}");
inline constexpr const char* kConditionMaterial = tr_mark("material: {1}");
inline constexpr const char* kConditionSearch = tr_mark("search: {1}");
inline constexpr const char* kExactSearch = tr_mark("exact");
inline constexpr const char* kThoroughSearch = tr_mark("thorough");
// The thorough search's gain on the exact search over the page's points, in percent: "0.2 to 13".
inline constexpr const char* kThoroughGain =
    tr_mark("thorough, criterion {1} % below the exact search's");
inline constexpr const char* kGainRange = tr_mark("{1} to {2}");

// A swept parameter as an axis or the legend names it: its name on the command line, its
// description, its symbol and unit (all but the name translated where they are shown). The symbol
// is what a legend entry and the conditions put before " = value": an input's symbol ("Pg"), a
// bound's words ("upper bound of j").
struct ParameterText {
    const char* name;
    const char* description;
    const char* symbol;
    const char* unit;
};
inline constexpr std::array<ParameterText, 31> kParameters = {{
    {"Ko", tr_mark("Window fill factor"), tr_mark("Ko"), ""},
    {"Kc", tr_mark("Core fill factor"), tr_mark("Kc"), ""},
    {"Kf", tr_mark("Form factor of the phase voltage"), tr_mark("Kf"), ""},
    {"R", tr_mark("Ratio of the windings' current densities"), "R", ""},
    {"Pg", tr_mark("Overall power per phase"), tr_mark("Pg"), tr_mark("V*A")},
    {"B1", tr_mark("Base induction"), "B1", tr_mark("T")},
    {"AF", tr_mark("Exponent of the induction"), "AF", ""},
    {"Fn", tr_mark("Initial frequency"), tr_mark("Fn"), tr_mark("Hz")},
    {"Fk", tr_mark("Final frequency"), tr_mark("Fk"), tr_mark("Hz")},
    {"GMH", tr_mark("Initial frequency loss exponent"), "GMH", ""},
    {"GMK", tr_mark("Final frequency loss exponent"), "GMK", ""},
    {"gc", tr_mark("Density of the core material"), "gc", tr_mark("g/cm^3")},
    {"F1", tr_mark("Base frequency"), "F1", tr_mark("Hz")},
    {"P1", tr_mark("Specific loss at B1 and F1"), "P1", tr_mark("W/kg")},
    {"am", tr_mark("Surface heat-transfer coefficient"), "am", tr_mark("W/(cm^2*K)")},
    {"gk", tr_mark("Density of the winding material"), "gk", tr_mark("g/cm^3")},
    {"t", tr_mark("Allowed temperature rise"), "t", tr_mark("K")},
    {"F", tr_mark("Working frequency"), "F", tr_mark("Hz")},
    {"B.lo", tr_mark("Lower bound of B"), tr_mark("lower bound of B"), tr_mark("T")},
    {"B.hi", tr_mark("Upper bound of B"), tr_mark("upper bound of B"), tr_mark("T")},
    {"j.lo", tr_mark("Lower bound of j"), tr_mark("lower bound of j"), tr_mark("A/mm^2")},
    {"j.hi", tr_mark("Upper bound of j"), tr_mark("upper bound of j"), tr_mark("A/mm^2")},
    {"X.lo", tr_mark("Lower bound of X"), tr_mark("lower bound of X"), ""},
    {"X.hi", tr_mark("Upper bound of X"), tr_mark("upper bound of X"), ""},
    {"Y.lo", tr_mark("Lower bound of Y"), tr_mark("lower bound of Y"), ""},
    {"Y.hi", tr_mark("Upper bound of Y"), tr_mark("upper bound of Y"), ""},
    {"Z.lo", tr_mark("Lower bound of Z"), tr_mark("lower bound of Z"), ""},
    {"Z.hi", tr_mark("Upper bound of Z"), tr_mark("upper bound of Z"), ""},
    {"core", tr_mark("Core type"), tr_mark("core"), ""},
    {"criterion", tr_mark("Optimisation criterion"), tr_mark("criterion"), ""},
    {"material", tr_mark("Core material"), tr_mark("material"), ""},
}};

// The materials' words as the legend gives them, in the order of their flag (the core types'
// and the criteria's are run/texts.h's core_type_text and criterion_text).
inline constexpr std::array<const char*, 3> kMaterialWords = {
    tr_mark("ferrite"), tr_mark("permalloy"), tr_mark("electrical steel")};

// The plot's refusals.
inline constexpr const char* kNoRows = tr_mark("Plot: not a single row was calculated.");
inline constexpr const char* kValueNotANumber =
    tr_mark("Plot: a value of the parameter on the axis is not a number.");
inline constexpr const char* kNotPositiveOnLog =
    tr_mark("Plot: on a logarithmic axis every value of the parameter must be above zero.");
inline constexpr const char* kNoCairoDriver = tr_mark(
    "No plots can be drawn: the PLplot library has no Cairo driver (package "
    "plplot-driver-cairo).");
inline constexpr const char* kNoSvgDriver =
    tr_mark("No plots can be drawn: the PLplot library has no SVG driver.");
// The plot's file, and what the plotting library said when it gave up.
inline constexpr const char* kCannotPlot = tr_mark("Could not draw the plot {1}: {2}.");
inline constexpr const char* kCannotPlotInMemory = tr_mark("Could not draw the plot {1}.");

}  // namespace trafo::pictures::plot_texts
