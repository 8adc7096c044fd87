// How a screen of the virtual PC (640x480, 640x350, the 720x400 text
// screen) is laid into a window or a page: filling a 4:3 picture as a period
// monitor showed every mode, centred, black around it, scaled sharply:
// each window pixel of the picture takes one source pixel, or a blend of
// two each way where it straddles their border.
#pragma once
#include <cstdint>

#include "pixel_rect.h"

// The source is source_w x source_h; the window window_w x window_h.
void scale_layout(int source_w, int source_h, int window_w, int window_h);

// How many whole times the source is repeated before it is smoothed to
// the picture's size (1 where the picture is smaller), across and down.
int scale_repeat_across();
int scale_repeat_down();

// The picture's place in the window.
pixel_rect scale_picture_rect();

// The window pixels that the source pixels in `source` decide.
pixel_rect scale_reach(const pixel_rect& source);

// Writes the window pixels of scale_reach(source_part): source is
// 32-bit pixels, source_pitch pixels a row; window likewise, window_pitch
// pixels a row, in the same pixel format (8 bits a channel).
void scale_part(const uint32_t* source, int source_pitch, const pixel_rect& source_part,
                uint32_t* window, int window_pitch);
