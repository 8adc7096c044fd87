#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "figure.h"
#include "geometry.h"

namespace {

using calls = std::vector<std::string>;

class figure_engine : public testing::Test {
protected:
    void SetUp() override
    {
        fake::reset();
        geometry = vga_profile;
        palette_start = 1;
    }
    void TearDown() override
    {
        geometry = vga_profile;
        palette_start = 1;
    }
};

// r such that draw(64) gives k.
int16_t for_64(int k)
{
    return int16_t(k * 512);
}

TEST_F(figure_engine, start_figure_draws_palette_then_points)
{
    for (int i = 1; i < 16; ++i) {
        fake::rand_values.push_back(for_64(i));       // red
        fake::rand_values.push_back(for_64(i + 16));  // green
        fake::rand_values.push_back(for_64(i + 32));  // blue
    }
    // X1 = draw(239) + 1 = 239, X2 = 1, Y1 = draw(239) = 119, Y2 = draw(1) = 0.
    fake::rand_values.insert(fake::rand_values.end(), {32767, 0, 16384, 32767});
    start_figure();

    EXPECT_EQ(fake::calls, (calls{"remap_all_palette", "clear_screen"}));
    EXPECT_EQ(fake::last_palette[0], 0);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(fake::last_palette[i], (i + 32) * 65536 + (i + 16) * 256 + i) << i;
    EXPECT_EQ(X1, 239);
    EXPECT_EQ(X2, 1);
    EXPECT_EQ(Y1, 119);
    EXPECT_EQ(Y2, 0) << "a start X of 1 always gives Y 0";
    EXPECT_TRUE(fake::rand_values.empty());
}

TEST_F(figure_engine, palette_start_zero_draws_entry_zero_too)
{
    palette_start = 0;
    for (int i = 0; i < 48; ++i)
        fake::rand_values.push_back(for_64(63));
    fake::rand_values.insert(fake::rand_values.end(), {0, 0, 0, 0});
    start_figure();
    EXPECT_EQ(fake::last_palette[0], 0x003F3F3F);
    EXPECT_EQ(fake::last_palette[15], 0x003F3F3F);
    EXPECT_EQ(X1, 1);
    EXPECT_TRUE(fake::rand_values.empty()) << "48 palette draws and 4 point draws";
}

TEST_F(figure_engine, start_stroke_draws_x_steps_then_y_steps_then_colour)
{
    // draw(11): 0 -> -5, 32767 -> 5, 16384 -> 0, 3000 -> -4.
    fake::rand_values = {0, 32767, 16384, 3000, 32767};
    X1 = 7;
    start_stroke();
    EXPECT_EQ(dX1, -5);
    EXPECT_EQ(dX2, 5);
    EXPECT_EQ(dY1, 0);
    EXPECT_EQ(dY2, -4);
    EXPECT_EQ(colour, 15);
    EXPECT_EQ(X1, 7) << "the walking points are not touched";
    EXPECT_EQ(fake::calls, (calls{"set_colour 15"}));
}

TEST_F(figure_engine, segment_draws_eight_mirrored_lines_then_wraps)
{
    X1 = 10, Y1 = 3, X2 = 20, Y2 = 7;
    dX1 = 5, dY1 = -5, dX2 = -1, dY2 = 0;
    draw_segment();  // makes no draw: the generator script is empty
    // stretch: 10 -> 13, 3 -> 4, 20 -> 26, 7 -> 9.
    EXPECT_EQ(fake::calls, (calls{
                               "move_to 333 237", "line_to 346 233",  // (X, Y)
                               "move_to 316 250", "line_to 311 260",  // (-Y, -X)
                               "move_to 307 237", "line_to 294 233",  // (-X, Y)
                               "move_to 316 230", "line_to 311 220",  // (-Y, X)
                               "move_to 307 243", "line_to 294 247",  // (-X, -Y)
                               "move_to 324 230", "line_to 329 220",  // (Y, X)
                               "move_to 333 243", "line_to 346 247",  // (X, -Y)
                               "move_to 324 250", "line_to 329 260",  // (Y, -X)
                           }));
    EXPECT_EQ(X1, 15);
    EXPECT_EQ(Y1, -2);
    EXPECT_EQ(X2, 19);
    EXPECT_EQ(Y2, 7);
}

TEST_F(figure_engine, first_segment_at_wrap_reaches_the_outermost_rows_and_columns)
{
    X1 = 239, Y1 = 0, X2 = 1, Y2 = 0;
    dX1 = -5, dY1 = 0, dX2 = 0, dY2 = 0;
    draw_segment();
    EXPECT_EQ(fake::calls[0], "move_to 638 240");  // line 1: column centre + stretch(wrap)
    EXPECT_EQ(fake::calls[2], "move_to 320 479");  // line 2: row 2 * centre - 1
    EXPECT_EQ(fake::calls[4], "move_to 2 240");    // line 3
    EXPECT_EQ(fake::calls[6], "move_to 320 1");    // line 4: row 1
    EXPECT_EQ(X1, 234) << "wrap + dX1 for a negative step";
}

TEST_F(figure_engine, ega_profile_segment_stays_on_the_350_line_screen)
{
    geometry = ega_profile;
    X1 = 174, Y1 = 173, X2 = 174, Y2 = 173;
    dX1 = dY1 = dX2 = dY2 = 0;
    draw_segment();
    for (size_t i = 0; i < fake::calls.size(); ++i) {
        int x, y;
        ASSERT_EQ(std::sscanf(fake::calls[i].c_str() + 8, "%d %d", &x, &y), 2);
        EXPECT_TRUE(x >= 7 && x <= 633 && y >= 1 && y <= 349) << fake::calls[i];
    }
    EXPECT_EQ(X1, 0) << "exactly wrap becomes 0";
}

// One figure's whole sequence of draws: palette, points, then per stroke
// the caller's test, four steps and a colour.
TEST_F(figure_engine, one_figure_takes_its_draws_in_order)
{
    for (int i = 0; i < 45; ++i)
        fake::rand_values.push_back(0);
    fake::rand_values.insert(fake::rand_values.end(), {100, 200, 300, 400});
    start_figure();
    EXPECT_EQ(X1, 1);  // draw(239) of 100 is 0
    EXPECT_EQ(X2, 2);  // draw(239) of 200 is 1
    EXPECT_EQ(Y1, 0);  // draw(1)
    EXPECT_EQ(Y2, 0);  // draw(2) of 400 is 0
    fake::rand_values = {32767, 32767, 0, 0, 8192};
    start_stroke();
    EXPECT_EQ(dX1, 5);
    EXPECT_EQ(dX2, 5);
    EXPECT_EQ(dY1, -5);
    EXPECT_EQ(dY2, -5);
    EXPECT_EQ(colour, 4);
    EXPECT_TRUE(fake::rand_values.empty());
}

}  // namespace
