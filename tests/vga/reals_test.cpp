#include <gtest/gtest.h>

#include "reals.h"

namespace {

TEST(scale_x, scales_by_four_thirds_to_the_nearest_column)
{
    const int16_t n[] = {0, 1, 2, 238, 239, 240, 477, 478};
    const int16_t column[] = {0, 1, 3, 317, 319, 320, 636, 637};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(scale_x(n[i]), column[i]) << "scale_x(" << n[i] << ")";
}

TEST(scale_x, mirrored_columns_add_up_to_637_or_638)
{
    for (int16_t u = 0; u <= 239; ++u) {
        int sum = scale_x(int16_t(239 + u)) + scale_x(int16_t(239 - u));
        EXPECT_TRUE(sum == 637 || sum == 638) << u;
    }
}

TEST(nearest_int, rounds_halves_to_even)
{
    const double r[] = {0.5, 1.5, 2.5, 119.5, -4.5, -0.5, 2.4, 2.6, -2.6, 7.0, 238.999};
    const int16_t expected[] = {0, 2, 2, 120, -4, 0, 2, 3, -3, 7, 239};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(nearest_int(r[i]), expected[i]) << "nearest_int(" << r[i] << ")";
}

TEST(int_part, is_the_greatest_integer_not_above)
{
    const double r[] = {0.0, 0.999, 8.0, 63.99, -0.5, -4.0, 15.9999};
    const int16_t expected[] = {0, 0, 8, 63, -1, -4, 15};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(int_part(r[i]), expected[i]) << "int_part(" << r[i] << ")";
}

}  // namespace
