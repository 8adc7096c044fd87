#include <gtest/gtest.h>

#include <ostream>

#include "geometry.h"
#include "wrap.h"

namespace {

struct stretch_case {
    geometry_profile profile;
    int16_t v;
    int16_t expected;
};

void PrintTo(const stretch_case& c, std::ostream* out)
{
    *out << "stretch(" << c.v << ") at " << c.profile.aspect_num << "/" << c.profile.aspect_den;
}

class stretch_values : public testing::TestWithParam<stretch_case> {};

TEST_P(stretch_values, match_the_profile)
{
    geometry = GetParam().profile;
    EXPECT_EQ(stretch(GetParam().v), GetParam().expected);
    geometry = vga_profile;
}

INSTANTIATE_TEST_SUITE_P(
    both_profiles, stretch_values,
    testing::Values(stretch_case{vga_profile, 1, 1}, stretch_case{vga_profile, 2, 2},
                    stretch_case{vga_profile, 3, 4}, stretch_case{vga_profile, -3, -4},
                    stretch_case{vga_profile, 239, 318}, stretch_case{vga_profile, 0, 0},
                    stretch_case{ega_profile, 1, 1}, stretch_case{ega_profile, 2, 3},
                    stretch_case{ega_profile, -2, -3}, stretch_case{ega_profile, 174, 313}));

// The two halves are exact pixel mirrors only while stretch is odd.
TEST(stretch, is_odd_over_the_whole_reach)
{
    for (const geometry_profile& profile : {vga_profile, ega_profile}) {
        geometry = profile;
        for (int16_t v = 0; v <= profile.wrap; ++v)
            ASSERT_EQ(stretch(int16_t(-v)), -stretch(v)) << v;
    }
    geometry = vga_profile;
}

struct wrap_case {
    int16_t value, step, wrap, expected;
};

void PrintTo(const wrap_case& c, std::ostream* out)
{
    *out << c.value << " + " << c.step << " rem " << c.wrap;
}

class wrap_steps : public testing::TestWithParam<wrap_case> {};

TEST_P(wrap_steps, reenter_near_zero_on_the_same_side)
{
    const wrap_case& c = GetParam();
    EXPECT_EQ(wrap_step(c.value, c.step, c.wrap), c.expected);
}

INSTANTIATE_TEST_SUITE_P(table, wrap_steps,
                         testing::Values(wrap_case{237, 5, 239, 3}, wrap_case{-237, -5, 239, -3},
                                         wrap_case{238, 1, 239, 0}, wrap_case{2, -5, 239, -3},
                                         wrap_case{-3, 5, 239, 2}, wrap_case{239, 0, 239, 0},
                                         wrap_case{239, -5, 239, 234}, wrap_case{-238, -1, 239, 0},
                                         wrap_case{238, 5, 239, 4}, wrap_case{173, 1, 174, 0},
                                         wrap_case{174, 3, 174, 3}, wrap_case{-170, -5, 174, -1}));

}  // namespace
