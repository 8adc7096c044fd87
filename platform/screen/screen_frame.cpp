/*
 * Turns palette indices into display pixels through a table of 16 converted colours.
 * take_screen_frame fills the table, so it must run before fill_screen_part, which reads it.
 */
#include "screen_frame.h"

#include "framebuffer.h"
#include "palette_rgb.h"

static uint32_t colours[16];

int take_screen_frame(uint32_t (*colour)(uint32_t rgb), pixel_rect* parts)
{
    tile_map tiles;
    tiles_take(tiles);
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    for (int i = 0; i < 16; ++i)
        colours[i] = colour(rgb[i]);
    return changed_runs(tiles, screen.height, parts, frame_parts_most);
}

void fill_screen_part(const pixel_rect& part, uint32_t* pixels, int pitch)
{
    for (int y = 0; y < part.h; ++y) {
        const uint8_t* row = &screen.pixels[part.y + y][part.x];
        uint32_t* out = pixels + y * pitch;
        // The mask keeps the index inside the 16-entry table.
        for (int x = 0; x < part.w; ++x)
            out[x] = colours[row[x] & 15];
    }
}
