// Solid lines into a pixel grid.
#pragma once
#include <cstdint>

// Sets every pixel of the line from (x0, y0) to (x1, y1), both ends
// included, to colour; pixels off the grid are skipped. The pixels depend
// only on the start point and the magnitudes of the two spans, so the
// mirror image of a line in either axis sets exactly the mirror image of
// its pixels. Gives the length of the line in pixels.
int32_t raster_line(uint8_t* pixels, int16_t width, int16_t height, int16_t x0, int16_t y0,
                    int16_t x1, int16_t y1, uint8_t colour);
