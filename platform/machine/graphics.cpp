// Drawing into the graphics screen.
#include <cstring>

#include "display.h"
#include "ending.h"
#include "pacing.h"
#include "presenter.h"
#include "rest.h"
#include "saving/saving.h"
#include "screen/screen.h"
#include "text/text.h"
#include "video_mode.h"

static uint8_t current_colour = 15;
static int16_t current_x = 0;
static int16_t current_y = 0;

// The user closed the window while the machine rested: the run ends as
// ESC ends it.
static void end_if_closed()
{
    if (close_requested())
        quit_run();
}

// The figure limit reached: the run ends as ESC ends it; a picture that
// could not be saved ends it with the reason.
static void finish_figure()
{
    switch (figure_finished()) {
    case figure_outcome::go_on: break;
    case figure_outcome::limit_reached: quit_run();
    case figure_outcome::cannot_save: fail_run(saver_failure());
    }
    end_if_closed();
}

void remap_all_palette(const int32_t palette[16])
{
    if (!in_graphics_mode())
        return;
    finish_figure();
    rest_before_new_picture();
    end_if_closed();
    std::memcpy(screen.palette, palette, sizeof screen.palette);
    tiles_mark_all();
    screen_changed();
}

void clear_screen()
{
    if (!in_graphics_mode()) {
        console_clear();
        return;
    }
    finish_figure();
    std::memset(screen.pixels, 0, sizeof screen.pixels);
    tiles_mark_all();
    screen_changed();
}

void set_colour(int16_t index)
{
    current_colour = uint8_t(index & 15);
}

void move_to(int16_t x, int16_t y)
{
    current_x = x;
    current_y = y;
}

static void draw(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour)
{
    if (!in_graphics_mode())
        return;
    int32_t pixels = raster_line(&screen.pixels[0][0], screen_width, screen.height, x0, y0, x1, y1,
                                 colour);
    tiles_mark_line(x0, y0, x1, y1);
    figure_touched();
    screen_changed();
    if (pacing_count(pixels))
        keep_pace();
    end_if_closed();
}

void line_to(int16_t x, int16_t y)
{
    draw(current_x, current_y, x, y, current_colour);
    current_x = x;
    current_y = y;
}

void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    draw(x1, y1, x2, y2, uint8_t(colour & 15));
}
