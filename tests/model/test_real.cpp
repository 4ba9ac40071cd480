// The 6-byte real: rounding on store, underflow, overflow, and the decimal facts the number
// display depends on.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "model/Real.h"

using Unit1::Real;

namespace {

struct RoundCase {
    const char* name;
    long double in;
    long double out;
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RealRounding : public testing::TestWithParam<RoundCase> {};

TEST_P(RealRounding, StoresNearestWithHalvesAwayFromZero) {
    Unit1::real_faults = 0;
    const RoundCase& c = GetParam();
    EXPECT_EQ(Real(c.in).value(), static_cast<double>(c.out)) << c.name;
    EXPECT_EQ(Unit1::real_faults, 0u);
}

constexpr long double ulp1 = 0x1p-39L;  // spacing of 6-byte reals in [1, 2)

INSTANTIATE_TEST_SUITE_P(
    Cases, RealRounding,
    testing::Values(RoundCase{"exact", 1.5L, 1.5L}, RoundCase{"below_half", 1 + ulp1 * 0.49L, 1.0L},
                    RoundCase{"half_up", 1 + ulp1 / 2, 1 + ulp1},
                    RoundCase{"half_negative", -(1 + ulp1 / 2), -(1 + ulp1)},
                    RoundCase{"odd_half_up", 1 + ulp1 * 1.5L, 1 + 2 * ulp1},
                    RoundCase{"carry_into_exponent", 2 - ulp1 / 2, 2.0L},
                    RoundCase{"smallest", 0x1p-128L, 0x1p-128L},
                    RoundCase{"underflow", 0x1p-129L, 0.0L},
                    RoundCase{"underflow_negative", -0x1.fp-129L, 0.0L},
                    RoundCase{"largest", 0x1.fffffffffep126L, 0x1.fffffffffep126L},
                    RoundCase{"zero", 0.0L, 0.0L}),
    [](const testing::TestParamInfo<RoundCase>& i) { return i.param.name; });

TEST(Real, OverflowAndInvalidValuesAreFlaggedNotWrapped) {
    struct {
        long double in;
        unsigned fault;
    } cases[] = {{0x1p127L, Unit1::kRealOverflow},
                 {-0x1p130L, Unit1::kRealOverflow},
                 {0x1.ffffffffffp126L, Unit1::kRealOverflow},  // rounds up to 2^127
                 {HUGE_VALL, Unit1::kRealOverflow},
                 {std::sqrt(-1.0L), Unit1::kRealInvalid}};
    for (const auto& c : cases) {
        Unit1::real_faults = 0;
        Real r = c.in;
        EXPECT_FALSE(std::isfinite(r.value())) << static_cast<double>(c.in);
        EXPECT_EQ(Unit1::take_real_faults(), c.fault) << static_cast<double>(c.in);
        EXPECT_EQ(Unit1::real_faults, 0u);
    }
}

TEST(Real, DecimalFactsOfTheDisplayRule) {
    // The nearest 6-byte real to 0.1 times ten stores as exactly 1 ...
    const Real tenth = 0.1L;
    EXPECT_EQ(Real(tenth * 10).value(), 1.0);
    // ... while the one nearest 0.3 times ten stores as a value above 3.
    const Real three_tenths = 0.3L;
    EXPECT_GT(Real(three_tenths * 10).value(), 3.0);
    // 0.1 is held as 879609302221 / 2^43.
    EXPECT_EQ(tenth.value(), 879609302221.0 / 8796093022208.0);
}

TEST(Real, ArithmeticRunsInExtendedAndRoundsOnlyOnStore) {
    const Real one = 1, tiny = 0x1p-45L;
    // one + tiny - one keeps tiny inside the expression, but a store of one + tiny loses it.
    EXPECT_EQ(static_cast<double>(one + tiny - one), 0x1p-45);
    const Real stored = one + tiny;
    EXPECT_EQ(static_cast<double>(stored - one), 0.0);
}

}  // namespace
