// The benches' screen in place of the machine's: the display services
// that the engine's figures and the full edition's title use (set_colour,
// move_to, line_to, remap_all_palette, clear_screen, set_cursor,
// put_text), with nothing shown and nothing paced. Every line's pixels are
// counted; a bench that needs the lines themselves asks for them kept or
// drawn before the first figure. Text goes to a text screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text_screen.h"

constexpr int16_t stand_in_width = 640, stand_in_height = 480;

struct stand_in_line {
    int16_t x0, y0, x1, y1;
    uint8_t colour;  // 0-15
};

// The pixels of every line so far, both ends counted, as long as the line
// is on a screen of any size. A bench may set it back to 0.
extern int64_t stand_in_pixels;

// Each line from now on also kept, in the order drawn, in stand_in_lines;
// room is made for as many as expected.
void stand_in_keep_lines(size_t expected);
extern std::vector<stand_in_line> stand_in_lines;

// Each line from now on also drawn as the machine's graphics screen draws
// it, into stand_in_screen: 640x480, one colour index a pixel, row by row.
// clear_screen then clears that screen rather than the text screen.
void stand_in_draw_lines();
extern std::vector<uint8_t> stand_in_screen;

// The palette last loaded, as the window shows it (0x00RRGGBB, VGA colours).
extern uint32_t stand_in_rgb[16];

// What clear_screen (before lines are drawn), set_cursor and put_text
// leave; put_text adds nothing, as the full edition's console.
extern text_screen stand_in_text;
