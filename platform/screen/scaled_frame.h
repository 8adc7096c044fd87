// A frame scaled in memory, for a display whose picture is a buffer of
// pixels it writes itself (a window's surface, a page's canvas): the
// screen kept unscaled, only its changed parts converted and scaled into
// the picture, and the picture's rectangles that changed told.
#pragma once
#include <cstdint>

#include "pixel_rect.h"

// Writes the screen's pixels of part into pixels (pitch pixels a row; the
// part's top left at pixels[0]), in the output's pixel format.
using frame_fill = void (*)(const pixel_rect& part, uint32_t* pixels, int pitch);

struct frame_output {
    uint32_t* pixels;
    int pitch;  // pixels a row
    int width, height;
    uint32_t black;  // around the 4:3 picture, in the output's pixel format
};

// The screen is width x height pixels from now on.
void scaled_source(int width, int height);

// The output's contents were lost: the next frame draws it whole.
void scaled_output_lost();

// Draws a frame into out: count parts of the screen changed, or all of it
// when whole. The output's changed rectangles go into changed (room for
// most); their count, or -1 when the whole output was drawn.
int scaled_frame(const frame_output& out, const pixel_rect* parts, int count, bool whole,
                 frame_fill fill, pixel_rect* changed, int most);
