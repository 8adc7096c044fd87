/*
 * Keeps an unscaled copy of the screen and scales it into the output, whole or by changed parts.
 * Until scaled_source gives a size, a frame draws nothing and returns 0. A new source size, a new
 * output size or lost contents each make the next frame whole.
 */
#include "scaled_frame.h"

#include <cstddef>
#include <vector>

#include "sharp_scale.h"

static std::vector<uint32_t> source;  // the screen unscaled, in the output's pixel format
static int source_w = 0;
static int source_h = 0;
static bool laid_out = false;
static int laid_w = 0;
static int laid_h = 0;

void scaled_source(int width, int height)
{
    if (width == source_w && height == source_h)
        return;
    source.assign(size_t(width) * size_t(height), 0);
    source_w = width;
    source_h = height;
    // The copy is all zeros now, so the next frame must fill the whole of it.
    laid_out = false;
}

void scaled_output_lost()
{
    laid_out = false;
}

static void draw_whole(const frame_output& out, frame_fill fill)
{
    for (int y = 0; y < out.height; ++y) {
        uint32_t* row = out.pixels + int64_t(y) * out.pitch;
        for (int x = 0; x < out.width; ++x)
            row[x] = out.black;
    }
    pixel_rect all = {0, 0, source_w, source_h};
    fill(all, source.data(), source_w);
    scale_part(source.data(), source_w, all, out.pixels, out.pitch);
}

int scaled_frame(const frame_output& out, const pixel_rect* parts, int count, bool whole,
                 frame_fill fill, pixel_rect* changed, int most)
{
    if (source_w == 0 || out.width <= 0 || out.height <= 0)
        return 0;
    if (!laid_out || out.width != laid_w || out.height != laid_h) {
        scale_layout(source_w, source_h, out.width, out.height);
        laid_w = out.width;
        laid_h = out.height;
        laid_out = true;
        whole = true;
    }
    // Each part adds at most one rectangle, so checking count here keeps changed within its room.
    if (whole || count > most) {
        draw_whole(out, fill);
        return -1;
    }
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        const pixel_rect& part = parts[i];
        fill(part, source.data() + part.y * source_w + part.x, source_w);
        // A window pixel that blends two changed parts may mix in the later one's old pixels here;
        // that part's own turn draws it again.
        scale_part(source.data(), source_w, part, out.pixels, out.pitch);
        pixel_rect reached = scale_reach(part);
        if (reached.w > 0)
            changed[shown++] = reached;
    }
    return shown;
}
