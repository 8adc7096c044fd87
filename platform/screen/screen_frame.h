// A frame of the graphics screen as a display shows it: the parts that
// changed since the display last took them, and their pixels in the
// display's own pixel format.
#pragma once
#include <cstdint>

#include "changed_tiles.h"
#include "pixel_rect.h"

// Room enough for a frame's parts; more and the frame is whole.
constexpr int frame_parts_most = tiles_across * tiles_down / 2;

// Takes the changed tiles and the palette as they are now, the palette in
// the format colour gives for a 0x00RRGGBB colour. The changed parts go
// into parts (room for frame_parts_most); their count, or -1 when the
// whole screen is to be shown.
int take_screen_frame(uint32_t (*colour)(uint32_t rgb), pixel_rect* parts);

// Writes the screen's pixels of part, in the colours last taken, into
// pixels (pitch pixels a row; the part's top left at pixels[0]).
void fill_screen_part(const pixel_rect& part, uint32_t* pixels, int pitch);
