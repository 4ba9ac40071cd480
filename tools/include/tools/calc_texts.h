// Every text of trafo-calc's own that a user reads, in its English form and marked for the
// catalogues (po/ru.po), each one pattern with {1}, {2} ... where its arguments go. The help's
// words are in tools/src/help.cpp; the calculation's and the files' messages come from the run
// layer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/i18n.h"

namespace trafo::calc_text {

using base::tr_mark;

// The pattern in the user's language with its places filled.
inline std::string say(const char* pattern, std::initializer_list<std::string_view> args = {}) {
    return base::format(base::tr(pattern), args);
}

// Usage errors of the command line.
inline constexpr const char* kSeeHelp = tr_mark("Try 'trafo-calc --help' for more information.");
inline constexpr const char* kEmptyFileName = tr_mark("an empty file name");
inline constexpr const char* kFormatNotForSweep =
    tr_mark("--format {1} does not go with --sweep (csv or json)");
inline constexpr const char* kOutputNotForSweep =
    tr_mark("-o writes the report of one calculation, not of a sweep");
inline constexpr const char* kOutputBesideFormat =
    tr_mark("-o - writes the report on standard output, where --format {1} goes");
inline constexpr const char* kDrawingNotForSweep =
    tr_mark("--drawing shows one calculation, not a sweep");
inline constexpr const char* kPlotNeedsSweep = tr_mark("--plot needs --sweep");
inline constexpr const char* kNeedsVoltages = tr_mark("{1} needs --voltages");
inline constexpr const char* kJobsNeedSweep = tr_mark("--jobs and --shard go with --sweep");
inline constexpr const char* kSetAndSwept =
    tr_mark("--set {1} and --sweep {2}: one field, set and swept");
inline constexpr const char* kOptionAndSwept =
    tr_mark("--{1} and --sweep {2}: one option, given and swept");
inline constexpr const char* kOptionAndSet =
    tr_mark("--{1} and --set {2}: one option, given twice");
inline constexpr const char* kRankWithRate = tr_mark("--rank and --rate do not go together");
inline constexpr const char* kRankWithSweep = tr_mark("--rank does not go with --sweep");
inline constexpr const char* kNotWithRank = tr_mark("{1} does not go with --rank");
inline constexpr const char* kCatalogueAlone = tr_mark("--catalogue goes with --rate or --rank");
inline constexpr const char* kTopAlone = tr_mark("--top goes with --rank");
inline constexpr const char* kRateFault = tr_mark("--rate {1}: {2}");
inline constexpr const char* kUnknownCore =
    tr_mark("no core of that name in {1}; the nearest: {2}");
inline constexpr const char* kBadShard = tr_mark("--shard {1}: expected K/N with 1 <= K <= N");

// An upper induction bound above the material's limit, and what to change: the bound's text,
// the material's word and its limit in tesla.
inline constexpr const char* kInductionAboveLimit = tr_mark(
    "the upper bound of B, B.hi = {1} T, is above the limit of the material {2}, {3} T: "
    "give B.hi at most {3} or choose another material");

// What the command line's parser finds wrong.
inline constexpr const char* kNotOneOf = tr_mark("\"{1}\" is not one of {2}");
inline constexpr const char* kNotWholeInRange =
    tr_mark("\"{1}\" is not a whole number from {2} to {3}");
inline constexpr const char* kNeedsValue = tr_mark("{1} needs a value");
inline const char* unexpected_arguments(unsigned long n) {
    return base::trn("unexpected argument: {1}", "unexpected arguments: {1}", n);
}

// Names of fields and options (--set, --sweep).
inline constexpr const char* kUnknownName = tr_mark("unknown NAME \"{1}\" (one of {2})");
inline constexpr const char* kUnknownWord = tr_mark("unknown {1} \"{2}\" (one of {3})");
inline constexpr const char* kSetFault = tr_mark("--set {1}: {2}");
inline constexpr const char* kExpectedSetting = tr_mark("expected NAME=TEXT");
inline constexpr const char* kTextTooLong = tr_mark("more than {1} characters, the field's room");
inline constexpr const char* kSetTwice = tr_mark("--set {1}: set twice");

// Sweep definitions and grids.
inline constexpr const char* kSweepFault = tr_mark("--sweep {1}: {2}");
inline constexpr const char* kExpectedAxis =
    tr_mark("expected NAME=FROM:TO:COUNT[:log] or NAME=V1,V2,...");
inline constexpr const char* kOptionRange = tr_mark("an option takes a list of words, not a range");
inline constexpr const char* kExpectedRange =
    tr_mark("expected FROM:TO:COUNT or FROM:TO:COUNT:log");
inline constexpr const char* kNotANumber = tr_mark("\"{1}\" is not a number");
inline constexpr const char* kTooLarge = tr_mark("\"{1}\" is too large for a field");
inline constexpr const char* kEndNotANumber = tr_mark("{1} \"{2}\" is not a number");  // FROM, TO
inline constexpr const char* kEndTooLarge = tr_mark("{1} \"{2}\" is too large for a field");
inline constexpr const char* kTooSmall = tr_mark("\"{1}\" is too near zero for a field");
inline constexpr const char* kEndTooSmall = tr_mark("{1} \"{2}\" is too near zero for a field");
inline constexpr const char* kCountNotWhole = tr_mark("COUNT \"{1}\" is not a whole number");
inline constexpr const char* kCountZero = tr_mark("COUNT must be at least 1");
inline constexpr const char* kTooManyPoints = tr_mark("more than {1} points");
inline constexpr const char* kUnknownSuffix = tr_mark("\"{1}\" after COUNT: only \"log\" is known");
inline constexpr const char* kLogNeedsPositive =
    tr_mark("a logarithmic sweep needs FROM and TO above zero");
inline constexpr const char* kSweptTwice = tr_mark("--sweep {1}: swept twice");
inline constexpr const char* kGridTooLarge = tr_mark("--sweep: more than {1} points in the grid");

// Picture names.
inline constexpr const char* kPictureFault = tr_mark("{1} {2}: {3}");  // option, name, what
inline constexpr const char* kPictureKind =
    tr_mark("the picture's kind is named by its extension: .svg, .png or .pdf");
inline constexpr const char* kNoFolder = tr_mark("no folder {1}");
inline constexpr const char* kNotAFolder = tr_mark("{1} is not a folder");

// The line under the version (--version): the terms the program is given under.
inline constexpr const char* kLicence = tr_mark("No licence has been stated for trafo yet.");

// What trafo-calc says of a run.
inline constexpr const char* kStandardInput = tr_mark("(standard input)");
inline constexpr const char* kOutputFailed = tr_mark("Could not write the standard output: {1}.");
// "trafo-calc: 5 of 100 points" while a sweep runs.
inline const char* progress(unsigned long total) {
    return base::trn("trafo-calc: {1} of {2} point", "trafo-calc: {1} of {2} points", total);
}
inline const char* refused_points(unsigned long rows) {
    return base::trn("calculation refused at {1} of {2} point; first reason: {3}",
                     "calculation refused at {1} of {2} points; first reason: {3}", rows);
}

}  // namespace trafo::calc_text
