// A known picture for the window's screenshot tests: a grid of one-pixel
// lines in the 15 colours, then, after a key, a few short lines here and
// there, so that a frame made of changed parts is looked at as well as a
// whole one. ESC ends it. GRID_MODE=ega draws in 640x350.
#include <cstdlib>
#include <cstring>

#include "command_line.h"
#include "display.h"
#include "keyboard.h"
#include "process.h"

// Distinct 6-bit colours, none of them black but entry 0.
static const int32_t palette[16] = {0x000000, 0x00003F, 0x003F00, 0x3F0000, 0x003F3F, 0x3F003F,
                                    0x3F3F00, 0x3F3F3F, 0x00002A, 0x002A00, 0x2A0000, 0x002A2A,
                                    0x2A002A, 0x2A2A00, 0x151515, 0x2A3F15};

static void grid(int16_t height)
{
    int16_t colour = 1;
    for (int16_t x = 0; x < 640; x += 7) {
        draw_line(x, 0, x, int16_t(height - 1), colour);
        colour = int16_t(colour % 15 + 1);
    }
    for (int16_t y = 0; y < height; y += 5) {
        draw_line(0, y, 639, y, colour);
        colour = int16_t(colour % 15 + 1);
    }
}

static void more_lines()
{
    draw_line(100, 33, 140, 33, 7);
    draw_line(333, 200, 333, 260, 1);
    draw_line(600, 301, 639, 301, 3);
    draw_line(17, 2, 17, 40, 6);
}

int main(int argc, char** argv)
{
    keep_command_line(argc, argv);
    const char* mode = std::getenv("GRID_MODE");
    bool ega = mode && !std::strcmp(mode, "ega");
    if (!set_video_mode(ega ? mode_ega_640x350 : mode_vga_640x480))
        end_run(1);
    remap_all_palette(palette);
    grid(ega ? 350 : 480);
    for (;;) {
        int16_t key = read_raw_key();
        if (key == 27)
            break;
        if (key == 'n')
            more_lines();
    }
    restore_video_mode();
    end_run(0);
}
