/*
 * Gathers what drawing changed into one shared map and turns it into rectangles to show. Lines
 * mark tiles band by band until tiles_take hands the map over and empties it; changed_runs then
 * works on that copy alone. Once the whole screen is marked, lines add nothing until the next
 * take.
 */
#include "changed_tiles.h"

#include <cstring>

static bool wanted = false;
static tile_map changed = {};

void tiles_wanted(bool on)
{
    // The whole screen is marked at either switch, since lines drawn while marking was off left no
    // trace.
    wanted = on;
    tiles_mark_all();
}

void tiles_mark_all()
{
    changed.all = true;
}

static void mark_span(uint64_t (&row)[tile_words], int x_low, int x_high)
{
    if (x_low < 0)
        x_low = 0;
    if (x_high > 639)
        x_high = 639;
    for (int t = x_low / tile_size; t <= x_high / tile_size; ++t)
        row[t / 64] |= uint64_t(1) << (t % 64);
}

// Each band of tile rows gets the x range the line spans within it: from
// half a row above the band to half a row below, since a row of a flat
// line runs that far, and a pixel wider still so that no rounding of the
// rasterizer falls outside.
void tiles_mark_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    if (!wanted || changed.all)
        return;
    if (y0 > y1) {
        int16_t t = y0;
        y0 = y1;
        y1 = t;
        t = x0;
        x0 = x1;
        x1 = t;
    }
    int top = y0 < 0 ? 0 : y0;
    int bottom = y1 > 479 ? 479 : y1;
    if (top > bottom)
        return;
    // 64 bits, as dx times twice a row distance can pass 2^32 for ends far off the screen.
    // Doubling keeps the half rows whole.
    int64_t dy2 = 2 * (int64_t(y1) - y0);
    int64_t dx = int64_t(x1) - x0;
    int line_left = x0 < x1 ? x0 : x1;
    int line_right = x0 < x1 ? x1 : x0;
    for (int band_top = top; band_top <= bottom;) {
        int band = band_top / tile_size;
        int band_bottom = (band + 1) * tile_size - 1;
        if (band_bottom > bottom)
            band_bottom = bottom;
        int left = line_left;
        int right = line_right;
        if (dy2 != 0) {
            // From (0, 0) to (100, 100), band 1 (rows 8 to 15) gives xa = 7 and xb = 15, widened
            // to 6..16: tiles 0 to 2.
            int64_t xa = x0 + dx * (2 * (band_top - y0) - 1) / dy2;
            int64_t xb = x0 + dx * (2 * (band_bottom - y0) + 1) / dy2;
            if (xa > xb) {
                int64_t t = xa;
                xa = xb;
                xb = t;
            }
            if (xa - 1 > left)
                left = int(xa - 1);
            if (xb + 1 < right)
                right = int(xb + 1);
        }
        mark_span(changed.rows[band], left, right);
        band_top = band_bottom + 1;
    }
}

void tiles_take(tile_map& taken)
{
    taken = changed;
    // This clears the all flag too, so lines are marked again.
    std::memset(&changed, 0, sizeof changed);
}

int changed_runs(const tile_map& tiles, int height, pixel_rect* runs, int most)
{
    if (tiles.all)
        return -1;
    int count = 0;
    for (int band = 0; band < tiles_down && band * tile_size < height; ++band) {
        // The last band may be cut: at height 350, band 43 starts at row 344 and is 6 high.
        int band_height = height - band * tile_size;
        if (band_height > tile_size)
            band_height = tile_size;
        for (int x = 0; x < tiles_across;) {
            if (!tile_changed(tiles, x, band)) {
                ++x;
                continue;
            }
            int run = x + 1;
            while (run < tiles_across && tile_changed(tiles, run, band))
                ++run;
            // Exactly most runs still fit; only one more gives up.
            if (count == most)
                return -1;
            runs[count++] = {x * tile_size, band * tile_size, (run - x) * tile_size, band_height};
            x = run;
        }
    }
    return count;
}
