// Rounding without the maths library: the same integers as std::llround.

#include "frontends/kit/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace frontends {
namespace {

TEST(Rounding, NonNegativeValuesRoundAsLlroundDoes) {
    struct Case {
        double x;
        std::int64_t rounded;
    };
    const Case cases[] = {
        {0.0, 0},
        {0.49999999999999994, 0},  // the double below a half: adding 0.5 would give 1
        {0.5, 1},
        {1.5, 2},
        {2.5, 3},  // halves away from zero, not to even
        {2.4999999999999996, 2},
        {639.5, 640},
        {1279.4999999999998, 1279},
        {4503599627370497.0, 4503599627370497},  // 2^52 + 1: adding 0.5 would round it up to even
        {1e18, 1000000000000000000},
    };
    for (const Case& c : cases) EXPECT_EQ(round_non_negative(c.x), c.rounded) << c.x;
    // And the scales a window or a recording works out: every x * scale below.
    for (int scale_eighths = 1; scale_eighths <= 64; ++scale_eighths) {
        const double scale = scale_eighths / 8.0 + 1.0 / 3.0;
        for (int x = 0; x <= 640; ++x) {
            const double value = x * scale;
            ASSERT_EQ(round_non_negative(value), std::llround(value)) << value;
        }
    }
}

}  // namespace
}  // namespace frontends
