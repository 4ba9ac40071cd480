// The display rule PStr, the fixed-point text it ends with, the exponent text of the input data
// file and the nearest text of a field, on the values whose 6-byte rounding decides what is
// shown; the one number reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/Real.h"
#include "run/MyProc2.h"
#include "run/records.h"
#include "run/texts.h"

namespace {

using MyProc2::exponent_text;
using MyProc2::fixed_text;
using MyProc2::PStr;
using Unit1::Real;

// The expected texts belong to the 6-byte real nearest to the value given, not to the decimal:
// 0.65L is stored a little lower and so prints as 6.49999999999636E-0001 in the exponent form.
Real r48(long double v) { return Real::nearest(v); }

struct TextCase {
    const char* rule;
    long double x;
    const char* text;
};

TEST(PStr, DisplayRuleOnTheNearestSixByteReals) {
    // Below 1 the decimals follow from n, the multiplications by 10 that bring the value to 1 or
    // more: n + 1 if the product is then whole, n + 2 if not, at most 18. So 0.5 gets two, 0.25
    // three and 0.001167 five (n = 3), while the stored 0.001 is still under 1 after three and
    // gets six (n = 4). From 1 up, a value that is not whole gets three.
    const TextCase cases[] = {
        {"zero", 0, "0"},
        {"whole", 1, "1"},
        {"whole, four digits", 1270, "1270"},
        {"whole, negative", -3, "-3"},
        {"whole, five digits", 12000, "12000"},
        {"three decimals", 1.11L, "1.110"},
        {"three decimals of 54.4", 54.4L, "54.400"},
        {"three decimals, rounded", 1234.5678L, "1234.568"},
        {"three decimals, negative", -1.5L, "-1.500"},
        {"rounding carries into a new digit", 99.9999L, "100.000"},
        {"below 1, one significant digit", 0.5L, "0.50"},
        {"below 1, two significant digits", 0.25L, "0.250"},
        {"0.65 lies below 0.65", 0.65L, "0.650"},
        {"0.1 times 10 rounds to 1 exactly", 0.1L, "0.10"},
        {"0.3 times 10 rounds away from 3", 0.3L, "0.300"},
        {"0.001 lies below 0.001: four multiplications", 0.001L, "0.001000"},
        {"five decimals, rounded", 0.001167L, "0.00117"},
        {"below 1, negative", -0.25L, "-0.250"},
        {"below 1, rounds up to 1", 0.9999L, "1.000"},
        {"decimals limited to 18", 1.5e-17L, "0.000000000000000015"},
        {"below 1e-18 no digit is left", 1e-19L, "0.000000000000000000"},
        {"the sign stays on an all-zero text", -1e-20L, "-0.000000000000000000"},
        {"more than 8 characters", 123456.789L, "123456.789"},
        // Digits after the 18th count as 0; the nearest real to 1e36 lies below it.
        {"36 digits, still fixed", 1e36L, "999999999999966543000000000000000000"},
        // The rounded quotients reach 1 one division early: the width is one too large.
        {"just below 1e18: one blank in front", 1e18L, " 999999999999737856"},
        {"1e36 and above: exponent form padded to 37", 0x1p120L,
         "            1.32922799578491587E+0036"},
        {"39 digits, negative", -1.7e38L, "             -1.70000000000001566E+0038"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(PStr(r48(c.x)), c.text) << c.rule;
}

TEST(PStr, FieldsKeepTheFirstCharacters) {
    trafo::ShortString par(8), res(15);
    par = PStr(r48(123456.789L));
    // Cut, not rounded: the whole text is 123456.789, and rounding to one decimal would give
    // 123456.8.
    EXPECT_EQ(par.str(), "123456.7");
    // The exponent form's padding plus its sign position leave 12 blanks before the first digit
    // of a 37-digit value and 14 before that of a 39-digit one.
    res = PStr(r48(0x1p120L));
    EXPECT_EQ(res.str(), "            1.3");
    par = PStr(r48(0x1p120L));
    EXPECT_EQ(par.str(), "        ");
    res = PStr(r48(1.7e38L));
    EXPECT_EQ(res.str(), "              1");
}

TEST(PStr, NonFiniteValueEndsWithAText) {
    // real_faults is shared state, so it is put back after the non-finite values are made and
    // again at the end: whatever these conversions do to it must not reach another test.
    const unsigned before = Unit1::real_faults;
    const Real inf = Real::nearest(HUGE_VALL);
    const Real nan = Real::nearest(std::nanl(""));
    Unit1::real_faults = before;
    // Dividing infinity by 10 leaves infinity, so counting digits by repeated division would never
    // end on it; it needs an answer of its own.
    EXPECT_EQ(PStr(inf), "INF");
    EXPECT_EQ(PStr(Real(-static_cast<Unit1::ext>(inf))), "-INF");
    EXPECT_EQ(PStr(nan), "NAN");
    Unit1::real_faults = before;
}

// width is the least length, made up with blanks on the left; decimals is the number of digits
// after the point. A half goes away from zero: -2.5 with no decimals gives -3, where rounding half
// to even would give -2. Rounding may also lengthen the text, as 9.9996 with three decimals gains
// a digit before the point.
TEST(FixedText, RoundsAtTheLastDecimalAndPads) {
    struct Case {
        const char* rule;
        long double v;
        int width, decimals;
        const char* text;
    } const cases[] = {
        {"no kept digit rounds up to one unit", 0.0006L, 1, 3, "0.001"},
        {"no kept digit, rounds down", 0.0004L, 1, 3, "0.000"},
        {"negative rounded to zero keeps its sign", -0.0004L, 1, 3, "-0.000"},
        {"half rounds away from zero", -2.5L, 1, 0, "-3"},
        {"carry through nines", 9.9996L, 1, 3, "10.000"},
        {"blanks in front up to the width", 1.5L, 7, 2, "   1.50"},
        {"a longer text is kept whole", 1234.5L, 2, 1, "1234.5"},
        {"decimals above 18 count as 18", 0.5L, 1, 25, "0.500000000000000000"},
        {"zero with decimals", 0, 4, 2, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed_text(r48(c.v), c.width, c.decimals), c.text) << c.rule;
}

TEST(ExponentText, FifteenDigitsOfTheStoredValue) {
    // A 6-byte real holds 40 significant bits, about 12 decimal digits, so the last of the 15
    // shown reveal the stored value: 0.1 ends in 23, while 0.5, -2.5 and 7 are exact in binary and
    // end in zeros.
    const TextCase cases[] = {
        {"zero", 0, " 0.00000000000000E+0000"},
        {"one half", 0.5L, " 5.00000000000000E-0001"},
        {"negative", -2.5L, "-2.50000000000000E+0000"},
        {"whole", 7, " 7.00000000000000E+0000"},
        {"0.1 as stored, rounded up at the 16th digit", 0.1L, " 1.00000000000023E-0001"},
        {"0.65 as stored lies below 0.65", 0.65L, " 6.49999999999636E-0001"},
        {"two-digit negative exponent", -1e-20L, "-9.99999999999918E-0021"},
        {"smallest magnitude", 0x1p-128L, " 2.93873587705572E-0039"},
        {"largest exponent", 1.7e38L, " 1.70000000000002E+0038"},
    };
    for (const TextCase& c : cases) {
        const std::string t = exponent_text(r48(c.x));
        EXPECT_EQ(t, c.text) << c.rule;
        // A sign or blank, a digit, the point, 14 digits, E, the exponent's sign and its four
        // digits: 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23.
        EXPECT_EQ(t.size(), 23u) << c.rule;
    }
}

TEST(ReadNumber, TheWholeTextIsOneNumberOrThePositionOfWhatIsNot) {
    using Outcome = MyProc2::NumberRead::Outcome;
    // error_pos is the first character that cannot go on with the number, leading blanks counted,
    // or one past the end where the text stops too soon: 4 for "1e+", 5 for the blank after 1270.
    // For a number out of range it is where the number starts, sign included: 3 for two blanks and
    // -2E38.
    const struct {
        const char* text;
        Outcome outcome;
        long double value;  // when read
        int error_pos;      // 1-based, when not
    } cases[] = {
        {"0.5", Outcome::ok, 0.5L, 0},
        {"  12", Outcome::ok, 12, 0},
        {"5.", Outcome::ok, 5, 0},
        {".5", Outcome::ok, 0.5L, 0},
        {"-.5e+2", Outcome::ok, -50, 0},
        {"+7E-1", Outcome::ok, 0.7L, 0},
        {"0e-5000", Outcome::ok, 0, 0},  // no exponent limit here; digits all 0 are 0
        {"-0.000", Outcome::ok, 0, 0},
        {"2.94e-39", Outcome::ok, 2.94e-39L, 0},  // just above the smallest real, 2^-128
        {"", Outcome::not_a_number, 0, 1},
        {"   ", Outcome::not_a_number, 0, 4},
        {"abc", Outcome::not_a_number, 0, 1},
        {"+", Outcome::not_a_number, 0, 2},
        {".", Outcome::not_a_number, 0, 2},
        {" -.e5", Outcome::not_a_number, 0, 4},
        {"e5", Outcome::not_a_number, 0, 1},
        {"1e", Outcome::not_a_number, 0, 3},
        {"1e+", Outcome::not_a_number, 0, 4},
        {"1e5x", Outcome::not_a_number, 0, 4},
        {"0,5", Outcome::not_a_number, 0, 2},
        {"1270 ", Outcome::not_a_number, 0, 5},
        {"1.2.3", Outcome::not_a_number, 0, 4},
        {"1e39", Outcome::too_large, 0, 1},
        {"  -2E38", Outcome::too_large, 0, 3},
        {"2.93e-39", Outcome::too_small, 0, 1},
        {"1e-39", Outcome::too_small, 0, 1},
        {"  -1E-300", Outcome::too_small, 0, 3},
        {"0.001e-5000", Outcome::too_small, 0, 1},
    };
    for (const auto& c : cases) {
        const MyProc2::NumberRead r = MyProc2::read_number(c.text);
        EXPECT_EQ(r.outcome, c.outcome) << "«" << c.text << "»";
        // A refused text must give 0, the value its case lists. The lower limit is that of the
        // 6-byte real: 2.94e-39 is just above 2^-128, about 2.9387e-39, and is read; 2.93e-39 is
        // just below and is too small.
        EXPECT_EQ(r.value, r48(c.value)) << "«" << c.text << "»";
        EXPECT_EQ(r.error_pos, c.error_pos) << "«" << c.text << "»";
    }
}

// name becomes the end of the test's name, so it keeps to letters, digits and underscores and may
// not repeat within the table.
struct FieldTextCase {
    const char* name;
    long double value;
    const char* text;
};

class FieldText : public testing::TestWithParam<FieldTextCase> {};

TEST_P(FieldText, IsTheNearestShortestTextOfEightCharacters) {
    const FieldTextCase& c = GetParam();
    // The value goes in as a long double, not through r48, since field_text also answers for
    // values no 6-byte real holds, such as 2e-40, which gives 0.
    EXPECT_EQ(MyProc2::field_text(c.value), c.text);
}

// With eight characters, whatever is not a digit costs one. 2^-128 is written 2939e-42, since
// 2.939e-39 takes nine; 123456789 keeps six digits as 123457e3 against five as 1.2346e8; and
// 0.0011667 drops its leading zero to keep the final 7.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldText,
    testing::Values(
        FieldTextCase{"whole", 12000, "12000"}, FieldTextCase{"decimal", 0.001167L, "0.001167"},
        FieldTextCase{"third", 1.0L / 3, ".3333333"},
        FieldTextCase{"too_many_digits", 123456789, "123457e3"},
        FieldTextCase{"one_digit_before_the_point", 123450000, "1.2345e8"},
        FieldTextCase{"tiny", 1e-7L, "1e-7"}, FieldTextCase{"almost_whole", 50.0000001L, "50"},
        FieldTextCase{"plain_before_exponent", 2.5e-5L, "0.000025"},
        FieldTextCase{"negative", -0.5L, "-0.5"}, FieldTextCase{"zero", 0, "0"},
        FieldTextCase{"huge", 1.7e38L, "1.7e38"}, FieldTextCase{"rounds_up", 9.99999999L, "10"},
        FieldTextCase{"smallest_real", 0x1p-128L, "2939e-42"},
        FieldTextCase{"below_the_smallest_real", 2e-40L, "0"},  // not 2e-40, which no field takes
        FieldTextCase{"negative_below_the_smallest_real", -1e-39L, "0"},
        FieldTextCase{"largest_real", 0x1.fffffffffep126L, "17014e34"},
        FieldTextCase{"negative_tiny", -1.5e-38L, "-1.5e-38"},
        FieldTextCase{"plain_without_the_zero_before_the_point", 0.0011667L, ".0011667"},
        FieldTextCase{"negative_without_the_zero", -0.032933L, "-.032933"},
        FieldTextCase{"with_the_zero_where_it_fits", 0.032933L, "0.032933"},
        FieldTextCase{"exponent_before_a_bare_point", 1.5e-6L, "1.5e-6"},  // not .0000015
        FieldTextCase{"not_a_real_but_held_as_one", 0.30000000000000001L, "0.3"},
        // Half-way between two texts the digits round to the even one.
        FieldTextCase{"halfway_down_to_the_even", 1019.0625L, "1019.062"},
        FieldTextCase{"halfway_up_to_the_even", 4817425.5L, "4817426"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// A message names a field by the label or heading the dialogs show for it, whichever language
// the message itself is in: the catalogue's names may not drift from the dialogs'.
TEST(FieldNames, TheRussianNamesAreTheDialogsLabelsAndHeadings) {
    for (int i = 1; i <= 18; ++i)
        EXPECT_EQ(trafo::par_field_name(i), std::string("«") + trafo::kParams[i - 1].label + "»")
            << i;
    // Two fields share a row of kBounds: odd k is the lower bound, even k the upper. Fields 7 and
    // 8 both give row (k - 1) / 2 = 3, and the name of 8 ends in «до».
    for (int k = 1; k <= 10; ++k) {
        std::string heading = trafo::kBounds[(k - 1) / 2].heading;
        // The expected name puts its own colon before «от» or «до», so one already in the heading
        // would be doubled.
        if (heading.back() == ':') heading.pop_back();
        EXPECT_EQ(trafo::bound_field_name(k), "«" + heading + (k % 2 ? ": от" : ": до") + "»") << k;
    }
}

// The texts of the results, titles and options that trafo-calc shows in the user's language are,
// in Russian, the program's own texts as they stand.
TEST(ResultNames, TheRussianTextsAreTheProgramsOwn) {
    // Results are counted from 1 by the functions and from 0 in kResults; the captions, titles and
    // options below count from 0 on both sides.
    for (int k = 1; k <= 18; ++k) {
        EXPECT_STREQ(trafo::result_label(k), trafo::kResults[k - 1].label) << k;
        // The losses, without a unit in the dialog, have theirs in the table.
        EXPECT_STREQ(trafo::result_unit(k),
                     k == 14 || k == 15 ? "[Вт]" : trafo::kResults[k - 1].unit)
            << k;
    }
    for (std::size_t i = 0; i < trafo::kResultCaptions.size(); ++i)
        EXPECT_STREQ(trafo::result_caption(i), trafo::kResultCaptions[i].text) << i;
    for (int c = 0; c < 2; ++c) {
        EXPECT_STREQ(trafo::result_title(c), trafo::kResultTitle[c]) << c;
        EXPECT_STREQ(trafo::criterion_text(c), trafo::kCriterionText[c]) << c;
        EXPECT_STREQ(trafo::core_type_text(c), trafo::kCoreTypeText[c]) << c;
    }
    for (int m = 0; m < 3; ++m) EXPECT_STREQ(trafo::material_text(m), trafo::kMaterialText[m]) << m;
    EXPECT_STREQ(trafo::criterion_prefix(), trafo::kCriterionPrefix);
}
