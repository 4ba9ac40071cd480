// The words of messages: filling a pattern's places, the built-in Russian catalogue with its
// plural forms, and changing the translator in force.
#include <gtest/gtest.h>

#include <string>

#include "base/i18n.h"

namespace {

TEST(Format, FillsPlacesInTheOrderThePatternNamesThem) {
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"file {1}, line {2}", "file a.inp, line 7"},
        {"line {2} of {1}", "line 7 of a.inp"},  // a translation may reorder
        {"{1}{1}", "a.inpa.inp"},
        {"{{1} is literal", "{1} is literal"},
        {"{3} has no argument", "{3} has no argument"},  // shown, never read past the end
        {"{0} and {x} and {", "{0} and {x} and {"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::format(c.pattern, {"a.inp", "7"}), c.expected) << c.pattern;
}

TEST(Format, AnArgumentIsNeverReadAsAPattern) {
    EXPECT_EQ(base::format("{1}: {2}", {"{2}", "x"}), "{2}: x");
}

// Restores the Russian catalogue whatever a test put in its place.
class Translators : public ::testing::Test {
protected:
    void TearDown() override { base::set_translator(base::russian_translator()); }
};

TEST_F(Translators, TheRussianCatalogueIsInForceFromTheStart) {
    EXPECT_STREQ(base::tr("Could not write the standard output: {1}."),
                 "Не удалось записать стандартный вывод: {1}.");
    EXPECT_STREQ(base::tr("a message nobody translated"), "a message nobody translated");
}

TEST_F(Translators, RussianPluralFormsFollowTheLastTwoDigits) {
    const char* one = "calculation refused at {1} of {2} point; first reason: {3}";
    const char* many = "calculation refused at {1} of {2} points; first reason: {3}";
    struct Case {
        unsigned long n;
        const char* noun;
    } cases[] = {{1, "точки"},  {21, "точки"},  {101, "точки"}, {2, "точек"},
                 {4, "точек"},  {22, "точек"},  {5, "точек"},   {11, "точек"},
                 {12, "точек"}, {111, "точек"}, {114, "точек"}, {1000, "точек"}};
    for (const Case& c : cases) {
        const std::string text = base::trn(one, many, c.n);
        EXPECT_NE(text.find(std::string("{2} ") + c.noun), std::string::npos)
            << c.n << ": " << text;
    }
}

// The rule itself, each of its three forms told apart (the catalogue's messages spell forms 1 and
// 2 alike, so the test above cannot see those two swapped).
TEST(RussianPlural, ThreeFormsByTheLastTwoDigits) {
    const struct {
        unsigned long n;
        int form;
    } cases[] = {{0, 2},   {1, 0},   {2, 1},    {4, 1},    {5, 2},    {11, 2},  {12, 2},  {14, 2},
                 {20, 2},  {21, 0},  {22, 1},   {24, 1},   {25, 2},   {101, 0}, {111, 2}, {112, 2},
                 {121, 0}, {122, 1}, {1000, 2}, {1001, 0}, {1012, 2}, {1022, 1}};
    for (const auto& c : cases) EXPECT_EQ(base::russian_plural_form(c.n), c.form) << c.n;
}

const char* shout(const char*) { return "SHOUT"; }
const char* shout_plural(const char*, const char*, unsigned long n) {
    return n == 1 ? "ONE" : "MANY";
}

TEST_F(Translators, ATranslatorPutInPlaceAnswersAndNoneGivesTheEnglish) {
    base::set_translator({&shout, &shout_plural});
    EXPECT_STREQ(base::tr("Run with --help for more information."), "SHOUT");
    EXPECT_STREQ(base::trn("a", "b", 2), "MANY");
    // The one in force is what a plug-in is handed.
    const base::Translator now = base::current_translator();
    EXPECT_EQ(now.text, &shout);
    EXPECT_EQ(now.plural, &shout_plural);
    base::set_translator({nullptr, nullptr});
    EXPECT_EQ(base::current_translator().text, nullptr);
    EXPECT_STREQ(base::tr("Run with --help for more information."),
                 "Run with --help for more information.");
    EXPECT_STREQ(base::trn("a point", "points", 1), "a point");
    EXPECT_STREQ(base::trn("a point", "points", 3), "points");
}

}  // namespace
