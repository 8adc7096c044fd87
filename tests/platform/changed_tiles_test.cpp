/*
 * Checks the record of screen tiles touched by lines against the pixels the rasteriser sets. Marks
 * gather in shared state while tiles_wanted is on, and tiles_take hands them over and empties the
 * record. A test therefore takes once to drop old marks, marks its lines, and takes again to look
 * at the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "screen/changed_tiles.h"
#include "screen/raster.h"

namespace {

constexpr int16_t W = 640, H = 480;
uint8_t pixels[H][W];

// Every pixel a line sets lies in a tile the line marks: a pixel outside
// them would never reach the window.
void expect_marks_cover(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    std::memset(pixels, 0, sizeof pixels);
    tile_map taken;
    // Marks left by an earlier line could hide one that is missing for this line.
    tiles_take(taken);
    raster_line(&pixels[0][0], W, H, x0, y0, x1, y1, 1);
    tiles_mark_line(x0, y0, x1, y1);
    tiles_take(taken);
    // With this flag set, the tile bits would prove nothing about the line.
    ASSERT_FALSE(taken.all);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pixels[y][x] && !tile_changed(taken, x / tile_size, y / tile_size))
                FAIL() << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << "): pixel ("
                       << x << "," << y << ") in an unmarked tile";
}

struct ChangedTiles : ::testing::Test {
    void SetUp() override { tiles_wanted(true); }
    void TearDown() override { tiles_wanted(false); }
};

TEST_F(ChangedTiles, MarksCoverEveryPixelOfRandomLines)
{
    // The fixed seed lets a failure be repeated with the same build. The order in which the four
    // arguments below are evaluated is up to the compiler, so another one may form other lines.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> on_screen_x(0, W - 1), on_screen_y(0, H - 1);
    std::uniform_int_distribution<int> anywhere(-2000, 2000);
    for (int i = 0; i < 3000; ++i) {
        // One line in three has ends between -2000 and 2000, so lines that cross or miss the
        // screen are tried as well.
        bool far = i % 3 == 0;
        auto x = [&] { return int16_t(far ? anywhere(random) : on_screen_x(random)); };
        auto y = [&] { return int16_t(far ? anywhere(random) : on_screen_y(random)); };
        expect_marks_cover(x(), y(), x(), y());
        // A fatal failure returns from the helper alone, so the loop has to stop itself.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ChangedTiles, MarksCoverFlatAndSteepLinesAcrossTileBorders)
{
    // Nearly flat and nearly upright lines run a long way within one row
    // or column, past the band where their ends lie.
    const int16_t cases[][4] = {{0, 0, 639, 20},    {0, 15, 639, 16},   {639, 479, 0, 470},
                                {5, 0, 6, 479},     {100, 31, 500, 32}, {17, 17, 17, 17},
                                {-50, 10, 700, 40}, {0, 479, 639, 0}};
    for (const auto& c : cases) {
        expect_marks_cover(c[0], c[1], c[2], c[3]);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ChangedTiles, ALineMarksOnlyTilesNearIt)
{
    tile_map taken;
    tiles_take(taken);
    tiles_mark_line(0, 0, 639, 479);
    tiles_take(taken);
    int marked = 0;
    for (auto& row : taken.rows)
        for (uint64_t word : row)
            marked += __builtin_popcountll(word);
    // A line from corner to corner passes through each tile row, hence at least one tile a row;
    // the upper bound allows three.
    EXPECT_LE(marked, 3 * tiles_down) << "a diagonal marks a band, not the screen";
    EXPECT_GE(marked, tiles_down);
}

TEST_F(ChangedTiles, OffScreenLinesMarkNothingAndMarkAllIsTakenOnce)
{
    tile_map taken;
    tiles_take(taken);
    // The first line lies left of and above the screen, the second below its last row, 479.
    tiles_mark_line(-10, -10, -5, -200);
    tiles_mark_line(0, 500, 639, 900);
    tiles_take(taken);
    for (auto& row : taken.rows)
        for (uint64_t word : row)
            EXPECT_EQ(word, 0u);
    tiles_mark_all();
    tiles_take(taken);
    EXPECT_TRUE(taken.all);
    tiles_take(taken);
    EXPECT_FALSE(taken.all);
}

TEST(ChangedTilesUnwanted, NothingIsMarkedForADisplayThatShowsAllOrNothing)
{
    // This test does not use the fixture, so it sets the switch itself.
    tiles_wanted(false);
    tile_map taken;
    tiles_take(taken);
    tiles_mark_line(0, 0, 639, 479);
    tiles_take(taken);
    for (auto& row : taken.rows)
        for (uint64_t word : row)
            EXPECT_EQ(word, 0u);
}

}  // namespace
