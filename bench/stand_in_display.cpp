#include "stand_in_display.h"

#include <algorithm>
#include <cstdlib>

#include "display.h"
#include "screen/palette_rgb.h"
#include "screen/raster.h"

int64_t stand_in_pixels;
std::vector<stand_in_line> stand_in_lines;
std::vector<uint8_t> stand_in_screen;
uint32_t stand_in_rgb[16];
text_screen stand_in_text;

static bool lines_kept;
static int16_t pen_x, pen_y;
static uint8_t pen_colour;

static int32_t raster_on_screen(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    return raster_line(stand_in_screen.data(), stand_in_width, stand_in_height, x0, y0, x1, y1,
                       pen_colour);
}

// A line onto stand_in_screen: none until stand_in_draw_lines, and only it
// names raster_on_screen. A bench that never asks for drawing (draw_speed)
// then calls raster_line from one place alone, its own timed loop, and the
// optimisation across files puts the line drawing inside that loop, as in
// the machine's own drawing.
static int32_t (*draw_on_screen)(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

void stand_in_keep_lines(size_t expected)
{
    lines_kept = true;
    stand_in_lines.reserve(expected);
}

void stand_in_draw_lines()
{
    draw_on_screen = raster_on_screen;
    stand_in_screen.assign(size_t(stand_in_width) * stand_in_height, 0);
}

// The machine's length of a line: its longer span, both ends counted.
static int32_t line_length(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    return std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
}

void remap_all_palette(const int32_t palette[16])
{
    display_palette(palette, false, stand_in_rgb);
}

void set_colour(int16_t index)
{
    // The adapter has 16 colours; the machine keeps the low four bits.
    pen_colour = uint8_t(index & 15);
}

void move_to(int16_t x, int16_t y)
{
    pen_x = x;
    pen_y = y;
}

void line_to(int16_t x, int16_t y)
{
    if (lines_kept)
        stand_in_lines.push_back({pen_x, pen_y, x, y, pen_colour});
    // raster_line gives the same length as line_length.
    if (draw_on_screen)
        stand_in_pixels += draw_on_screen(pen_x, pen_y, x, y);
    else
        stand_in_pixels += line_length(pen_x, pen_y, x, y);
    move_to(x, y);
}

// The screen of the mode a bench is in: the graphics screen once lines
// are drawn, the text screen before.
void clear_screen()
{
    if (draw_on_screen)
        std::fill(stand_in_screen.begin(), stand_in_screen.end(), uint8_t(0));
    else
        text_clear(stand_in_text);
}

void set_cursor(int16_t row, int16_t column)
{
    text_set_cursor(stand_in_text, row, column);
}

void put_text(const char* text)
{
    text_write(stand_in_text, text);
}
