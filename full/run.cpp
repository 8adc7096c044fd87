#include "run.h"

#include <cstdint>

#include "clock.h"
#include "display.h"
#include "draw.h"
#include "figure.h"
#include "geometry.h"
#include "get_key.h"
#include "keyboard.h"
#include "print_at.h"
#include "process.h"
#include "rand15.h"
#include "title.h"

static int16_t key;

// The VGA mode, else the EGA mode with its profile, else the message and
// status 1.
static void choose_mode()
{
    if (set_video_mode(mode_vga_640x480) == 0) {
        geometry.centre_y = ega_profile.centre_y;
        geometry.aspect_num = ega_profile.aspect_num;
        geometry.aspect_den = ega_profile.aspect_den;
        if (set_video_mode(mode_ega_640x350) == 0) {
            print_at(20, 25, "Must have EGA or VGA!");
            end_run(1);
        }
    }
    geometry.wrap = int16_t(geometry.centre_y - 1);
}

static void draw_stroke()
{
    start_stroke();
    while (draw(10) > 1)
        draw_segment();
}

enum class next_step { stroke, figure };

// Looks at the keyboard once, at the end of a stroke.
static next_step key_check()
{
    if (key_waiting() == 0)
        return next_step::stroke;
    key = get_key();
    switch (key) {
    case key_pause: get_key(); return next_step::stroke;
    case key_escape:
        clear_screen();
        restore_video_mode();
        end_run(0);
    case key_clear: return next_step::figure;
    case key_background: palette_start = int16_t(1 - palette_start); return next_step::figure;
    default: return next_step::stroke;
    }
}

void run()
{
    show_title();
    key = get_key();
    if (key == key_escape)
        end_run(0);
    seed_rand15(uint16_t(time_millis()));
    choose_mode();
    for (;;) {
        start_figure();
        while (draw(200) > 1) {
            draw_stroke();
            if (key_check() == next_step::figure)
                break;
        }
    }
}
