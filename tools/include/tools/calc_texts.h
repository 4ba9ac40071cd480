// Every text of its own that trafo-calc shows a user, each one pattern with {} where its
// arguments go, so that the words stand in one place (the help's words are in tools/src/help.cpp;
// the calculation's and the files' messages come from the run layer).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace trafo::calc_text {

// The pattern with its {} replaced by the arguments in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

// Usage errors of the command line.
inline constexpr const char* kSeeHelp = "Run with --help for more information.";
inline constexpr const char* kEmptyFileName = "an empty file name";
inline constexpr const char* kFormatNotForSweep =
    "--format {} does not go with --sweep (csv or json)";
inline constexpr const char* kOutputNotForSweep =
    "-o writes the report of one calculation, not of a sweep";
inline constexpr const char* kDrawingNotForSweep = "--drawing shows one calculation, not a sweep";
inline constexpr const char* kPlotNeedsSweep = "--plot needs --sweep";
inline constexpr const char* kJobsNeedSweep = "--jobs and --shard go with --sweep";
inline constexpr const char* kSetAndSwept = "--set {} and --sweep {}: one field, set and swept";
inline constexpr const char* kBadShard = "--shard {}: expected K/N with 1 <= K <= N";

// Names of fields and options (--set, --sweep).
inline constexpr const char* kUnknownName = "unknown NAME \"{}\" (one of {})";
inline constexpr const char* kUnknownWord = "unknown {} \"{}\" (one of {})";
inline constexpr const char* kSetFault = "--set {}: {}";
inline constexpr const char* kExpectedSetting = "expected NAME=TEXT";
inline constexpr const char* kTextTooLong = "more than {} characters, the field's room";
inline constexpr const char* kSetTwice = "--set {}: set twice";

// Sweep definitions and grids.
inline constexpr const char* kSweepFault = "--sweep {}: {}";
inline constexpr const char* kExpectedAxis = "expected NAME=FROM:TO:COUNT[:log] or NAME=V1,V2,...";
inline constexpr const char* kOptionRange = "an option takes a list of words, not a range";
inline constexpr const char* kExpectedRange = "expected FROM:TO:COUNT or FROM:TO:COUNT:log";
inline constexpr const char* kNotANumber = "\"{}\" is not a number";
inline constexpr const char* kTooLarge = "\"{}\" is too large for a field";
inline constexpr const char* kEndNotANumber = "{} \"{}\" is not a number";  // FROM or TO
inline constexpr const char* kEndTooLarge = "{} \"{}\" is too large for a field";
inline constexpr const char* kCountNotWhole = "COUNT \"{}\" is not a whole number";
inline constexpr const char* kCountZero = "COUNT must be at least 1";
inline constexpr const char* kTooManyPoints = "more than {} points";
inline constexpr const char* kUnknownSuffix = "\"{}\" after COUNT: only \"log\" is known";
inline constexpr const char* kLogNeedsPositive = "a logarithmic sweep needs FROM and TO above zero";
inline constexpr const char* kSweptTwice = "--sweep {}: swept twice";
inline constexpr const char* kGridTooLarge = "--sweep: more than {} points in the grid";

// What trafo-calc itself says of a run (in the program's Russian, as the calculation's own
// refusals; plural forms to come with the translations).
inline constexpr const char* kProgress = "trafo-calc: {} из {} точек";
inline constexpr const char* kRefusedPoints =
    "расчет отклонен в {} из {} точек; первая причина: {}";
inline constexpr const char* kStandardInput = "(стандартный ввод)";
inline constexpr const char* kOutputFailed = "Не удалось записать стандартный вывод: {}.";

// Picture names.
inline constexpr const char* kPictureFault = "{} {}: {}";  // option, name, what
inline constexpr const char* kPictureKind =
    "the picture's kind is named by its extension: .svg, .png or .pdf";
inline constexpr const char* kNoFolder = "no folder {}";
inline constexpr const char* kNotAFolder = "{} is not a folder";

}  // namespace trafo::calc_text
