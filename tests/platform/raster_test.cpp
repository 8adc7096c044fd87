#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <vector>

#include "raster.h"

namespace {

constexpr int16_t W = 40, H = 30;

struct grid {
    uint8_t pixels[H][W];
    grid() { std::memset(pixels, 0, sizeof pixels); }
    int32_t line(int x0, int y0, int x1, int y1, uint8_t colour = 1)
    {
        return raster_line(&pixels[0][0], W, H, int16_t(x0), int16_t(y0), int16_t(x1),
                           int16_t(y1), colour);
    }
    int count() const
    {
        int n = 0;
        for (auto& row : pixels)
            for (uint8_t p : row)
                n += p != 0;
        return n;
    }
};

struct line_case {
    int x0, y0, x1, y1;
};

void PrintTo(const line_case& c, std::ostream* out)
{
    *out << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")";
}

class any_line : public testing::TestWithParam<line_case> {};

TEST_P(any_line, sets_both_ends_and_one_pixel_per_major_step)
{
    const line_case& c = GetParam();
    grid g;
    int32_t length = g.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(g.pixels[c.y0][c.x0], 1);
    EXPECT_EQ(g.pixels[c.y1][c.x1], 1);
    int span = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(length, span + 1);
    EXPECT_EQ(g.count(), span + 1);
}

// Lines drawn the other way round, or mirrored, are the mirror images.
TEST_P(any_line, mirror_image_sets_the_mirror_pixels)
{
    const line_case& c = GetParam();
    grid plain, across, upside;
    plain.line(c.x0, c.y0, c.x1, c.y1);
    across.line(W - 1 - c.x0, c.y0, W - 1 - c.x1, c.y1);
    upside.line(c.x0, H - 1 - c.y0, c.x1, H - 1 - c.y1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(plain.pixels[y][x], across.pixels[y][W - 1 - x]) << x << "," << y;
            ASSERT_EQ(plain.pixels[y][x], upside.pixels[H - 1 - y][x]) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(directions, any_line,
                         testing::Values(line_case{3, 4, 30, 9}, line_case{30, 9, 3, 4},
                                         line_case{5, 2, 9, 27}, line_case{9, 27, 5, 2},
                                         line_case{0, 0, 39, 29}, line_case{39, 0, 0, 29},
                                         line_case{10, 10, 20, 10}, line_case{10, 5, 10, 25},
                                         line_case{7, 7, 7, 7}, line_case{2, 3, 8, 6},
                                         line_case{1, 1, 5, 3}));

TEST(raster, a_line_is_connected_and_stays_within_its_box)
{
    grid g;
    g.line(2, 3, 31, 14);
    int previous = -1;
    for (int x = 2; x <= 31; ++x) {
        int found = -1;
        for (int y = 0; y < H; ++y)
            if (g.pixels[y][x]) {
                EXPECT_EQ(found, -1) << "one pixel per column";
                found = y;
            }
        ASSERT_GE(found, 3);
        ASSERT_LE(found, 14);
        if (previous >= 0) {
            EXPECT_LE(found - previous, 1);
        }
        previous = found;
    }
}

TEST(raster, overwrites_earlier_pixels)
{
    grid g;
    g.line(0, 5, 39, 5, 3);
    g.line(10, 0, 10, 29, 7);
    EXPECT_EQ(g.pixels[5][10], 7);
    EXPECT_EQ(g.pixels[5][11], 3);
}

TEST(raster, clips_to_the_grid)
{
    grid g;
    int32_t length = g.line(-10, 5, 50, 5);
    EXPECT_EQ(length, 61);
    EXPECT_EQ(g.count(), W) << "only the pixels on the grid";
    grid h;
    h.line(-100, -100, -5, -5);
    h.line(300, 10, 500, 20);
    EXPECT_EQ(h.count(), 0);
    grid d;
    d.line(-5, -5, 5, 5);
    EXPECT_EQ(d.count(), 6);
    EXPECT_EQ(d.pixels[0][0], 1);
    EXPECT_EQ(d.pixels[5][5], 1);
}

}  // namespace
