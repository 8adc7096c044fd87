// The rasterizer as it was before its lines were drawn in runs: one pixel
// per major step, each checked against the grid. Kept as the measure of
// exactness for the one in platform/.
#pragma once
#include <cstdint>

int32_t old_raster_line(uint8_t* pixels, int16_t width, int16_t height, int16_t x0, int16_t y0,
                        int16_t x1, int16_t y1, uint8_t colour);
