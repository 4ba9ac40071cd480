// The 6-byte real: rounding on store, underflow, overflow, and the decimal facts the number
// display depends on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>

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

// The store of a double, bit by bit on its integer image with the exponent's range tested on the
// integer: the rule the module's store must keep, whatever registers it works in.
double round_by_integer_image(double v, unsigned& faults) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    bits = (bits + 0x1000u) & ~std::uint64_t{0x1fff};
    const unsigned er = static_cast<unsigned>(bits >> 52) & 0x7ffu;
    if (er < 1023u - 128u) return 0.0;
    if (er > 1023u + 126u) {
        faults |= std::isnan(v) ? Unit1::kRealInvalid : Unit1::kRealOverflow;
        return std::isnan(v) ? v : std::signbit(v) ? -HUGE_VAL : HUGE_VAL;
    }
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// The rounding of a double, which every store goes through when the working precision is double.
TEST(Real, StoreOfADoubleKeepsTheRuleOnEveryKindOfBitPattern) {
    std::mt19937_64 rng(7);
    // Exponents around the range limits and around 1, significands with every dropped-bit
    // pattern that matters: all zero, exactly half, just below and above half, all ones.
    const std::uint64_t exps[] = {0, 1, 894, 895, 896, 1022, 1023, 1148, 1149, 1150, 2046, 2047};
    const std::uint64_t lows[] = {0, 0x1000, 0xfff, 0x1001, 0x1fff};
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = rng();
        if (i % 2) {
            const std::uint64_t pick = rng();
            const std::uint64_t sig_high = pick & 1 ? ~std::uint64_t{0} : bits;
            bits = (bits & (std::uint64_t{1} << 63)) | (exps[pick / 2 % 12] << 52) |
                   (sig_high & 0xfffffffffe000u) | lows[pick / 32 % 5];
        }
        double v;
        std::memcpy(&v, &bits, 8);
        unsigned expected_faults = 0;
        const double expected = round_by_integer_image(v, expected_faults);
        Unit1::real_faults = 0;
        const double got = Unit1::round_to_real48(v);
        const unsigned faults = Unit1::take_real_faults();
        ASSERT_EQ(faults, expected_faults) << std::hex << bits;
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(got)) << std::hex << bits;
        } else {
            ASSERT_EQ(got, expected) << std::hex << bits;
            ASSERT_EQ(std::signbit(got), std::signbit(expected)) << std::hex << bits;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 200000);
}

}  // namespace
