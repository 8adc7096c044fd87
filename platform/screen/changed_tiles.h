// Which parts of the graphics screen changed since the window last showed
// it, in tiles of 8 x 8 pixels: the eight mirror images of a stroke
// reach every side of the screen, so only small tiles keep what a frame
// must convert and scale near what was drawn.
#pragma once
#include <cstdint>

#include "pixel_rect.h"

constexpr int tile_size = 8;
constexpr int tiles_across = 640 / tile_size;
constexpr int tiles_down = 480 / tile_size;
constexpr int tile_words = (tiles_across + 63) / 64;

// One bit a tile, the leftmost tile in bit 0 of a row's first word.
struct tile_map {
    uint64_t rows[tiles_down][tile_words];
    bool all;  // the whole screen, borders included
};

inline bool tile_changed(const tile_map& map, int across, int down)
{
    return (map.rows[down][across / 64] >> (across % 64)) & 1;
}

// Only a display that shows parts of the screen asks for the marks; for
// the others marking costs nothing.
void tiles_wanted(bool wanted);

// A line was drawn from (x0, y0) to (x1, y1), wherever it lies: the tiles
// it may have touched are marked.
void tiles_mark_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// The palette changed or the screen was cleared.
void tiles_mark_all();

// What changed since the last call; the map is empty afterwards.
void tiles_take(tile_map& taken);

// The changed tiles of a screen height pixels high, as runs of tiles along
// each row of them: their count, or -1 when more than most (or all of it)
// changed, for the whole to be shown instead.
int changed_runs(const tile_map& tiles, int height, pixel_rect* runs, int most);
