#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "vga_figure.h"

namespace {

using calls = std::vector<std::string>;

class vga_figure : public testing::Test {
protected:
    void SetUp() override
    {
        fake::reset();
        palette_start = 1;
    }
    void TearDown() override { palette_start = 1; }

    void script(int count, float value)
    {
        for (int i = 0; i < count; ++i)
            fake::rnd_values.push_back(value);
    }
};

TEST_F(vga_figure, a_drawn_half_gives_x_120_step_0_colour_8_component_32)
{
    script(45 + 4 + 5, 0.5f);
    vga_start_figure();
    EXPECT_EQ(fake::calls, (calls{"remap_all_palette", "clear_screen"}));
    EXPECT_EQ(fake::last_palette[0], 0);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(fake::last_palette[i], 0x00202020) << i;
    EXPECT_EQ(X1, 120) << "119.5 goes to the even integer";
    EXPECT_EQ(X2, 120);
    EXPECT_EQ(Y1, 60);
    vga_start_stroke();
    EXPECT_EQ(dX1, 0) << "0.5 goes to 0";
    EXPECT_EQ(dY2, 0);
    EXPECT_EQ(colour, 8);
    EXPECT_TRUE(fake::rnd_values.empty()) << "45 + 4 draws per figure, 5 per stroke";
}

TEST_F(vga_figure, a_drawn_zero_gives_x_0_step_minus_5_colour_0_component_0)
{
    palette_start = 0;
    script(48 + 2, 0.0f);
    script(2, 0.99f);  // Y with X = 0 is 0 whatever is drawn
    script(5, 0.0f);
    vga_start_figure();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fake::last_palette[i], 0) << i;
    EXPECT_EQ(X1, 0);
    EXPECT_EQ(Y1, 0);
    EXPECT_EQ(Y2, 0);
    vga_start_stroke();
    EXPECT_EQ(dX1, -5);
    EXPECT_EQ(dX2, -5);
    EXPECT_EQ(colour, 0);
    EXPECT_TRUE(fake::rnd_values.empty()) << "48 palette draws with palette_start 0";
}

TEST_F(vga_figure, steps_reach_6)
{
    fake::rnd_values = {0.99f, 0.9f, 0.5f, 0.05f, 0.999f};
    vga_start_stroke();
    EXPECT_EQ(dX1, 6);
    EXPECT_EQ(dX2, 5);
    EXPECT_EQ(dY1, 0);
    EXPECT_EQ(dY2, -4);  // 0.55 - 5 = -4.45
    EXPECT_EQ(colour, 15);
}

TEST_F(vga_figure, start_x_0_draws_eight_times_the_centre_pixel)
{
    X1 = Y1 = X2 = Y2 = 0;
    dX1 = dX2 = dY1 = dY2 = 0;
    colour = 3;
    vga_draw_segment();
    ASSERT_EQ(fake::calls.size(), 8u);
    for (const std::string& call : fake::calls)
        EXPECT_EQ(call, "draw_line 319 239 319 239 3");
}

TEST_F(vga_figure, start_x_239_reaches_rows_0_and_478_and_columns_0_and_637)
{
    X1 = 239, Y1 = 0, X2 = 10, Y2 = 5;
    dX1 = -5, dY1 = 0, dX2 = 0, dY2 = 0;
    colour = 9;
    vga_draw_segment();
    // Line k starts at image k of P1 and ends at image k of P2.
    EXPECT_EQ(fake::calls, (calls{
                               "draw_line 637 239 332 234 9",  // (X, Y)
                               "draw_line 319 478 312 249 9",  // (-Y, -X)
                               "draw_line 0 239 305 234 9",    // (-X, Y)
                               "draw_line 319 0 312 229 9",    // (-Y, X)
                               "draw_line 0 239 305 244 9",    // (-X, -Y)
                               "draw_line 319 0 325 229 9",    // (Y, X)
                               "draw_line 637 239 332 244 9",  // (X, -Y)
                               "draw_line 319 478 325 249 9",  // (Y, -X)
                           }));
    EXPECT_EQ(X1, 234) << "239 + dX1 for a negative step";
}

TEST_F(vga_figure, wrap_step_reenters_near_zero)
{
    struct wrap_case {
        int16_t value, step, expected;
    };
    const wrap_case cases[] = {{238, 6, 5}, {-238, -5, -4}, {233, 6, 0}, {-234, -5, 0},
                               {239, 0, 0}, {239, 3, 3},    {5, -5, 0},  {-3, 6, 3}};
    for (const wrap_case& c : cases) {
        X1 = Y1 = X2 = Y2 = c.value;
        dX1 = dY1 = dX2 = dY2 = c.step;
        vga_draw_segment();
        EXPECT_EQ(X1, c.expected) << c.value << " + " << c.step;
        EXPECT_EQ(Y1, c.expected);
        EXPECT_EQ(X2, c.expected);
        EXPECT_EQ(Y2, c.expected);
    }
}

}  // namespace
