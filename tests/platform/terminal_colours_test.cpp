#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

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

// ---- the Linux console's own colours ----

// A figure's palette: black, then 15 colours of the VGA's 64 levels.
void figure_palette(uint32_t rgb[16], uint32_t state)
{
    rgb[0] = 0;
    for (int i = 1; i < 16; ++i) {
        uint32_t c = 0;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            c = c << 8 | ((state >> 16) % 64 * 255 + 31) / 63;
        }
        rgb[i] = c;
    }
}

int64_t distance_between(uint32_t a, uint32_t b)
{
    // The same measure as the colours' own: any nearer one would do as well
    // but the test asks for none nearer by it.
    int64_t ar = a >> 16 & 255, ag = a >> 8 & 255, ab = a & 255;
    int64_t br = b >> 16 & 255, bg = b >> 8 & 255, bb = b & 255;
    int64_t mean_red = (ar + br) / 2;
    int64_t dr = ar - br, dg = ag - bg, db = ab - bb;
    return ((512 + mean_red) * dr * dr >> 8) + 4 * dg * dg + ((767 - mean_red) * db * db >> 8);
}

// Every entry shows its own colour, black (the background and the margins)
// is colour 0, and each colour above 7 has as its ground the nearest of
// 1-7, never the background.
TEST(console_palette, gives_each_colour_of_a_figure_a_console_colour_of_its_own)
{
    for (uint32_t state = 1; state < 200; ++state) {
        uint32_t rgb[16];
        figure_palette(rgb, state);
        console_palette p;
        console_palette_for(rgb, p);
        EXPECT_EQ(p.rgb[0], 0u);
        std::set<uint32_t> distinct(rgb, rgb + 16);
        for (int i = 0; i < 16; ++i) {
            ASSERT_LT(p.of_entry[i], 16) << state;
            EXPECT_TRUE(p.used >> p.of_entry[i] & 1);
            EXPECT_EQ(p.rgb[p.of_entry[i]], rgb[i]) << "palette " << state << " entry " << i;
        }
        EXPECT_EQ(p.of_entry[0], 0);
        int used = 0;
        for (int n = 0; n < 16; ++n)
            used += p.used >> n & 1;
        EXPECT_EQ(used, int(distinct.size()));
        for (int n = 0; n < 16; ++n) {
            if (n < 8) {
                EXPECT_EQ(p.ground[n], n);
                continue;
            }
            if (!(p.used >> n & 1))
                continue;
            int g = p.ground[n];
            ASSERT_GE(g, 1);
            ASSERT_LT(g, 8);
            for (int m = 1; m < 8; ++m)
                EXPECT_LE(distance_between(p.rgb[n], p.rgb[g]),
                          distance_between(p.rgb[n], p.rgb[m]))
                    << "palette " << state << " colour " << n;
        }
    }
}

// The colours most entries show are those that can be backgrounds too
// (most lines are drawn in them), 1-7; a colour shown by one entry alone
// comes above 7 when 7 others are shown by more.
TEST(console_palette, lets_the_most_used_colours_be_backgrounds)
{
    uint32_t rgb[16];
    figure_palette(rgb, 7);
    // Entries 9-15 take the colours of 2-8: those seven are shown twice.
    for (int i = 9; i < 16; ++i)
        rgb[i] = rgb[i - 7];
    console_palette p;
    console_palette_for(rgb, p);
    for (int i = 2; i <= 8; ++i)
        EXPECT_LT(p.of_entry[i], 8) << i;
    EXPECT_GE(p.of_entry[1], 8);
    EXPECT_EQ(p.used, 0x01FF);  // black, 7 colours twice, 1 once
    EXPECT_EQ(p.rgb[p.of_entry[1]], rgb[1]);
}

// With the background taking part (B) there are 16 colours and black for
// the margins: the background is colour 1, and the least used colour (the
// last entry of those shown once) shows in its nearest, never the
// background.
TEST(console_palette, shows_a_seventeenth_colour_in_its_nearest)
{
    uint32_t rgb[16];
    figure_palette(rgb, 11);
    rgb[0] = 0x203040;
    rgb[15] = rgb[0] + 0x010101;  // nearest to the background of all
    console_palette p;
    console_palette_for(rgb, p);
    EXPECT_EQ(p.rgb[0], 0u);
    EXPECT_EQ(p.of_entry[0], 1);
    EXPECT_EQ(p.rgb[1], rgb[0]);
    EXPECT_EQ(p.used, 0xFFFF);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(p.rgb[p.of_entry[i]], rgb[i]) << i;
    EXPECT_NE(p.of_entry[15], 1);
    for (int n = 0; n < 16; ++n) {
        if (n != 1) {
            EXPECT_LE(distance_between(rgb[15], p.rgb[p.of_entry[15]]),
                      distance_between(rgb[15], p.rgb[n]));
        }
    }
}

// Only the colours used, and of those only the ones not set already, are
// sent: ESC ] P, the colour's hex digit, rrggbb.
TEST(console_palette, is_sent_where_it_changed)
{
    uint32_t rgb[16] = {};
    console_palette p;
    console_palette_for(rgb, p);  // all black: colour 0 alone
    uint32_t set[16];
    uint16_t known = 0;
    std::string out;
    append_console_palette(p, set, known, out);
    EXPECT_EQ(out, "\x1b]P0000000");
    rgb[3] = 0x12AB9F;
    rgb[4] = 0xFFFFFF;
    console_palette_for(rgb, p);
    out.clear();
    append_console_palette(p, set, known, out);
    EXPECT_EQ(out, "\x1b]P112ab9f\x1b]P2ffffff");
    out.clear();
    append_console_palette(p, set, known, out);
    EXPECT_EQ(out, "");
    rgb[4] = 0xFFFFFE;
    console_palette_for(rgb, p);
    append_console_palette(p, set, known, out);
    EXPECT_EQ(out, "\x1b]P2fffffe");
    out.clear();
    known = 0;  // set back: all again
    append_console_palette(p, set, known, out);
    EXPECT_EQ(out, "\x1b]P0000000\x1b]P112ab9f\x1b]P2fffffe");
}

}  // namespace
