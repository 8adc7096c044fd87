#include <gtest/gtest.h>

#include <ostream>

#include "displays/terminal/terminal_colours.h"

namespace {

struct colour_case {
    const char* name;
    colour_depth depth;
    uint32_t rgb;
    uint32_t expected;  // terminal colour
};

void PrintTo(const colour_case& c, std::ostream* out)
{
    *out << c.name;
}

class terminal_colour : public testing::TestWithParam<colour_case> {};

TEST_P(terminal_colour, is_the_nearest_the_terminal_has)
{
    uint32_t rgb[16] = {};
    for (int i = 1; i < 16; ++i)
        rgb[i] = GetParam().rgb;
    uint32_t out[16];
    terminal_colours(rgb, GetParam().depth, out);
    EXPECT_EQ(out[0], GetParam().depth == colour_depth::indexed_256 ? 16u : 0u);
    EXPECT_EQ(out[5], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    depths, terminal_colour,
    testing::Values(colour_case{"direct", colour_depth::direct, 0x123456, 0x123456},
                    colour_case{"cube_red", colour_depth::indexed_256, 0xFF0000, 196},
                    colour_case{"cube_step", colour_depth::indexed_256, 0x5F87AF, 67},
                    colour_case{"grey_ramp", colour_depth::indexed_256, 0x808080, 244},
                    colour_case{"ansi_bright_blue", colour_depth::indexed_16, 0x5555FF, 12},
                    colour_case{"ansi_brown", colour_depth::indexed_16, 0xAA5500, 3},
                    // Near black, yet not the background: a line of it must show.
                    colour_case{"dark_in_256", colour_depth::indexed_256, 0x040404, 232},
                    colour_case{"dark_in_16", colour_depth::indexed_16, 0x100800, 8}));

// Entries equal to entry 0 are the background wherever they are, and only
// they get its terminal colour.
TEST(terminal_colours, give_the_background_colour_to_background_entries_only)
{
    const colour_depth depths[] = {colour_depth::indexed_256, colour_depth::indexed_16};
    for (colour_depth depth : depths) {
        uint32_t rgb[16];
        for (int i = 0; i < 16; ++i)
            rgb[i] = uint32_t(i) * 0x010203u;  // all near black
        rgb[7] = rgb[0];
        uint32_t out[16];
        terminal_colours(rgb, depth, out);
        for (int i = 1; i < 16; ++i) {
            if (i == 7)
                EXPECT_EQ(out[i], out[0]);
            else
                EXPECT_NE(out[i], out[0]) << i;
        }
    }
}

TEST(terminal_colours, leave_the_themed_sixteen_alone_in_256_colours)
{
    uint32_t rgb[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                        0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                        0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
    uint32_t out[16];
    terminal_colours(rgb, colour_depth::indexed_256, out);
    for (uint32_t c : out) {
        EXPECT_GE(c, 16u);
        EXPECT_LE(c, 255u);
    }
}

}  // namespace
