#include <gtest/gtest.h>

#include <ostream>

#include "draw.h"
#include "fake_platform.h"

namespace {

struct draw_case {
    int16_t n;
    int16_t generator_value;
    int16_t expected;
};

void PrintTo(const draw_case& c, std::ostream* out)
{
    *out << "draw(" << c.n << ") of " << c.generator_value;
}

class draw_edges : public testing::TestWithParam<draw_case> {};

TEST_P(draw_edges, scales_one_generator_value)
{
    fake::reset();
    const draw_case& c = GetParam();
    fake::rand_values = {c.generator_value, 12345};
    EXPECT_EQ(draw(c.n), c.expected);
    EXPECT_EQ(fake::rand_values.size(), 1u) << "exactly one generator value per draw";
}

INSTANTIATE_TEST_SUITE_P(table, draw_edges,
                         testing::Values(draw_case{1, 0, 0}, draw_case{1, 32767, 0},
                                         draw_case{64, 0, 0}, draw_case{64, 511, 0},
                                         draw_case{64, 512, 1}, draw_case{64, 32767, 63},
                                         draw_case{200, 327, 1}, draw_case{200, 328, 2},
                                         draw_case{10, 6553, 1}, draw_case{10, 6554, 2},
                                         draw_case{239, 32767, 238},
                                         draw_case{32767, 32767, 32766}));

// No n ever gives n: the 32-bit product keeps large n exact.
TEST(draw, never_reaches_its_bound)
{
    for (int16_t n : {int16_t(2), int16_t(11), int16_t(239), int16_t(20000), int16_t(32767)}) {
        fake::reset();
        fake::rand_values = {32767};
        EXPECT_EQ(draw(n), n - 1) << "n = " << n;
    }
}

}  // namespace
