/*
 * Turns palette entries into display colours, cutting out each component by shift and mask and
 * swapping red and blue into place.
 */
#include "palette_rgb.h"

static uint32_t component(int32_t value, bool ega_colours)
{
    uint32_t v = uint32_t(value) & 0x3F;
    if (ega_colours)
        return (v >> 4) * 85;  // four levels: 0, 85, 170, 255
    // Adding 31 rounds to nearest: 32 gives 8191 / 63 = 130, and 63 gives 255.
    return (v * 255 + 31) / 63;
}

uint32_t display_rgb(int32_t entry, bool ega_colours)
{
    uint32_t red = component(entry, ega_colours);
    uint32_t green = component(entry >> 8, ega_colours);
    uint32_t blue = component(entry >> 16, ega_colours);
    return (red << 16) | (green << 8) | blue;
}

void display_palette(const int32_t palette[16], bool ega_colours, uint32_t rgb[16])
{
    for (int i = 0; i < 16; ++i)
        rgb[i] = display_rgb(palette[i], ega_colours);
}
