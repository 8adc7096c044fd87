/*
 * Checks the pixels that text cells are drawn as: the ninth column, the bounds of a cell and of
 * the screen, the attribute colours and the cursor. The tests set up a text_screen, draw one cell
 * or the whole screen into a picture, and compare pixels. All but the last use fonts made by hand,
 * so that the expected pixels follow from the test itself; the last draws with the built-in font.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "text/text_render.h"

namespace {

// A font whose every shape is one column, the eighth, lit on every row.
vga_font eighth_column_font()
{
    vga_font font;
    std::memset(&font, 0, sizeof font);
    // In each row byte the lowest bit is the rightmost of the eight columns, x = 7.
    for (auto& glyph : font.glyphs)
        std::memset(glyph, 0x01, sizeof glyph);
    return font;
}

// Starts filled with a colour that no test expects from drawing, so a pixel nobody drew can be
// told from a black one.
struct picture {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(text_pixels_wide * text_pixels_high,
                                                         0xDEADBE);
    uint32_t at(int row, int column, int x, int y) const
    {
        return pixels[size_t((row * cell_height + y) * text_pixels_wide + column * cell_width + x)];
    }
};

text_screen blank_screen()
{
    text_screen s;
    text_clear(s);
    // Hidden, so that the cursor can't colour a cell under test; the cursor tests turn it on
    // themselves.
    text_show_cursor(s, false);
    return s;
}

struct ninth_case {
    uint8_t code;
    bool repeats;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// ninth_case. Failures then name the code instead of dumping bytes.
void PrintTo(const ninth_case& c, std::ostream* out)
{
    *out << "code 0x" << std::hex << int(c.code);
}

class ninth_column : public testing::TestWithParam<ninth_case> {};

// Since every shape lights x = 7, only x = 8 depends on the character code: it is either a copy of
// that column or background.
TEST_P(ninth_column, repeats_the_eighth_only_for_the_line_drawing_codes)
{
    vga_font font = eighth_column_font();
    text_screen s = blank_screen();
    s.cells[3][5] = text_cell{GetParam().code, 0x07};
    picture p;
    render_text_cell(s, font, 3, 5, p.pixels.data());
    for (int y = 0; y < cell_height; ++y) {
        EXPECT_EQ(p.at(3, 5, 7, y), 0xAAAAAAu) << "row " << y;
        EXPECT_EQ(p.at(3, 5, 8, y), GetParam().repeats ? 0xAAAAAAu : 0u) << "row " << y;
    }
}

// 0xBF and 0xC0, then 0xDF and 0xE0, sit on either side of the range that repeats. 0xB3, a
// vertical line, lies outside it and keeps the gap.
INSTANTIATE_TEST_SUITE_P(codes, ninth_column,
                         testing::Values(ninth_case{'A', false}, ninth_case{0xB1, false},
                                         ninth_case{0xB3, false}, ninth_case{0xBF, false},
                                         ninth_case{0xC0, true}, ninth_case{0xC4, true},
                                         ninth_case{0xDB, true}, ninth_case{0xDF, true},
                                         ninth_case{0xE0, false}, ninth_case{0xFF, false}));

TEST(text_render, cells_are_9_by_16_and_each_touches_only_its_own_pixels)
{
    vga_font font;
    std::memset(&font, 0, sizeof font);
    // All eight columns are lit, so within the cell only the ninth can show the background.
    std::memset(font.glyphs[uint8_t('#')], 0xFF, glyph_height);
    text_screen s = blank_screen();
    s.cells[24][79] = text_cell{'#', 0x70};  // black on light grey
    picture p;
    render_text_cell(s, font, 24, 79, p.pixels.data());
    for (int y = 0; y < text_pixels_high; ++y)
        for (int x = 0; x < text_pixels_wide; ++x) {
            // The last cell starts at x 79 * 9 = 711 and y 24 * 16 = 384, and its ninth column is
            // x 719.
            bool inside = x >= 711 && y >= 384;
            uint32_t pixel = p.pixels[size_t(y * text_pixels_wide + x)];
            if (!inside)
                ASSERT_EQ(pixel, 0xDEADBEu) << x << "," << y;
            else if (x < 719)
                ASSERT_EQ(pixel, 0x000000u) << x << "," << y;  // the shape, in black
            else
                ASSERT_EQ(pixel, 0xAAAAAAu) << x << "," << y;  // ninth column: background
        }
}

// 25 and 80 are the first row and column past the end. A pixel at x 720 would land at the start of
// the next line, still inside the buffer, so the whole picture is checked.
TEST(text_render, a_cell_off_the_screen_draws_nothing)
{
    vga_font font = eighth_column_font();
    text_screen s = blank_screen();
    picture p;
    render_text_cell(s, font, 25, 0, p.pixels.data());
    render_text_cell(s, font, 0, 80, p.pixels.data());
    render_text_cell(s, font, -1, -1, p.pixels.data());
    for (uint32_t pixel : p.pixels)
        ASSERT_EQ(pixel, 0xDEADBEu);
}

struct colour_case {
    uint8_t attribute;
    uint32_t foreground, background;
};

void PrintTo(const colour_case& c, std::ostream* out)
{
    *out << "attribute 0x" << std::hex << int(c.attribute);
}

class attribute_colours : public testing::TestWithParam<colour_case> {};

// One cell shows both colours: x = 7 is lit and x = 0 isn't. x = 8 is background too, as 'x' isn't
// a code that repeats.
TEST_P(attribute_colours, are_the_text_palette_low_nibble_on_high_nibble)
{
    vga_font font = eighth_column_font();
    text_screen s = blank_screen();
    s.cells[0][0] = text_cell{'x', GetParam().attribute};
    picture p;
    render_text_screen(s, font, p.pixels.data());
    EXPECT_EQ(p.at(0, 0, 7, 0), GetParam().foreground);
    EXPECT_EQ(p.at(0, 0, 0, 0), GetParam().background);
    EXPECT_EQ(p.at(0, 0, 8, 0), GetParam().background);
}

// The low nibble is the foreground and the high one the background: 0x1E is colour 14, yellow, on
// colour 1, blue.
INSTANTIATE_TEST_SUITE_P(
    palette, attribute_colours,
    testing::Values(colour_case{0x07, 0xAAAAAA, 0x000000},  // light grey on black
                    colour_case{0x0F, 0xFFFFFF, 0x000000},  // bright white
                    colour_case{0x08, 0x555555, 0x000000},  // dark grey
                    colour_case{0x1E, 0xFFFF55, 0x0000AA},  // yellow on blue
                    colour_case{0x4A, 0x55FF55, 0xAA0000},  // light green on red
                    colour_case{0x06, 0xAA5500, 0x000000},  // brown, not dark yellow
                    colour_case{0x3D, 0xFF55FF, 0x00AAAA},  // light magenta on cyan
                    colour_case{0xF0, 0x000000, 0xFFFFFF},  // the high nibble whole, no blink
                    colour_case{0x79, 0x5555FF, 0xAAAAAA}));

class cursor : public testing::Test {
protected:
    // A space in an empty font lights no pixel, so yellow in this cell can only come from the
    // cursor. It is placed here but stays hidden until a test shows it.
    void SetUp() override
    {
        std::memset(&font, 0, sizeof font);
        s = blank_screen();
        s.cells[10][20] = text_cell{' ', 0x1E};
        text_set_cursor(s, 10, 20);
    }
    vga_font font;
    text_screen s;
    picture p;
};

TEST_F(cursor, is_the_last_two_scan_lines_of_its_cell_in_the_foreground_colour)
{
    text_show_cursor(s, true);
    render_text_screen(s, font, p.pixels.data());
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x)
            EXPECT_EQ(p.at(10, 20, x, y), y >= 14 ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
    EXPECT_EQ(p.at(10, 21, 0, 15), 0u);  // the next cell has none
    EXPECT_EQ(p.at(11, 20, 0, 0), 0u);
}

TEST_F(cursor, is_not_drawn_when_hidden)
{
    render_text_screen(s, font, p.pixels.data());
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x)
            EXPECT_EQ(p.at(10, 20, x, y), 0x0000AAu) << x << "," << y;
}

// Redrawing the old cell wipes the cursor there and redrawing the new one draws it; the result
// must equal a screen drawn afresh.
TEST_F(cursor, moves_with_a_redraw_of_the_two_cells)
{
    text_show_cursor(s, true);
    render_text_screen(s, font, p.pixels.data());
    text_set_cursor(s, 2, 3);
    render_text_cell(s, font, 10, 20, p.pixels.data());
    render_text_cell(s, font, 2, 3, p.pixels.data());
    picture whole;
    render_text_screen(s, font, whole.pixels.data());
    EXPECT_EQ(p.pixels, whole.pixels);
    // Without this the test would also pass if neither picture had a cursor.
    EXPECT_EQ(whole.at(2, 3, 4, 14), 0xAAAAAAu);
}

// The real VGA font: the horizontal line runs on through the ninth column
// into the next cell, a letter keeps its gap.
TEST(text_render_with_the_built_in_font, line_drawing_joins_up_and_letters_keep_apart)
{
    const vga_font& font = builtin_vga_font;
    text_screen s = blank_screen();
    // The string is split because a hex escape takes every hex digit after it, and A is one.
    text_write(s, "\xC4\xC4"
                  "AA");
    picture p;
    render_text_screen(s, font, p.pixels.data());
    for (int column = 0; column < 2; ++column)
        for (int x = 0; x < cell_width; ++x)
            EXPECT_EQ(p.at(0, column, x, 7), 0xAAAAAAu) << "cell " << column << ", x " << x;
    for (int column = 2; column < 4; ++column)
        for (int y = 0; y < cell_height; ++y)
            EXPECT_EQ(p.at(0, column, 8, y), 0u) << "cell " << column << ", y " << y;
    // Shows that the letter was drawn, so the empty ninth column above isn't just a blank cell.
    EXPECT_EQ(p.at(0, 2, 0, 7), 0xAAAAAAu);  // the bar of the A
}

}  // namespace
