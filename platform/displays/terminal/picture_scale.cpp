/*
 * Shrinks or grows a picture of colour indices by giving each target pixel a box of source pixels
 * and choosing one colour for it. The boxes are worked out per column and per row in a plan, which
 * must be made for the current sizes before anything is scaled or looked up with it. A caller can
 * then turn the map of changed tiles into runs of target columns and rescale just those, or scale
 * the whole picture in one call that keeps its own plan.
 */
#include "picture_scale.h"

// The source span [first, last) behind target step i of n over size.
static void span_of(int i, int n, int size, int& first, int& last)
{
    // Multiplied in 64 bits before dividing, so neighbouring spans meet without gaps: 640 over 267
    // steps gives step 1 the span [2, 4).
    first = int(int64_t(i) * size / n);
    last = int(int64_t(i + 1) * size / n);
    // When growing, a span can come out empty: step 0 of 640 over 320 is [0, 0) and becomes [0,
    // 1). A box therefore has at least one pixel.
    if (last <= first)
        last = first + 1;
}

static uint8_t box_colour(const uint8_t* src, int src_w, int x0, int x1, int y0, int y1,
                          uint16_t ground)
{
    // Most boxes hold one colour, or the background and one line's colour:
    // told from the colours present without counting.
    uint16_t present = 0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = src + y * src_w;
        for (int x = x0; x < x1; ++x)
            present = uint16_t(present | 1u << (row[x] & 15));
    }
    uint16_t lines = uint16_t(present & ~ground);
    uint16_t alone = lines ? lines : present;
    // Clearing the lowest set bit leaves zero when one colour remains. The box must not be empty,
    // since __builtin_ctz is undefined for 0.
    if ((alone & (alone - 1)) == 0)
        return uint8_t(__builtin_ctz(alone));
    int count[16] = {};
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = src + y * src_w;
        for (int x = x0; x < x1; ++x)
            ++count[row[x] & 15];
    }
    // The most frequent of them, the first on a tie.
    int best = __builtin_ctz(alone);
    // Walks the remaining candidates from the lowest index up, so the strict comparison keeps the
    // lower index when counts are equal. Background pixels are counted too but are not candidates
    // beside a line colour.
    for (unsigned rest = alone & (alone - 1u); rest; rest &= rest - 1u) {
        int i = __builtin_ctz(rest);
        if (count[i] > count[best])
            best = i;
    }
    return uint8_t(best);
}

void plan_scale(scale_plan& plan, int src_w, int src_h, int dst_w, int dst_h)
{
    if (plan.src_w == src_w && plan.src_h == src_h && plan.dst_w == dst_w && plan.dst_h == dst_h)
        return;
    plan.src_w = src_w;
    plan.src_h = src_h;
    plan.dst_w = dst_w;
    plan.dst_h = dst_h;
    plan.x_first.resize(size_t(dst_w));
    plan.x_last.resize(size_t(dst_w));
    plan.y_first.resize(size_t(dst_h));
    plan.y_last.resize(size_t(dst_h));
    for (int x = 0; x < dst_w; ++x) {
        int first, last;
        span_of(x, dst_w, src_w, first, last);
        plan.x_first[size_t(x)] = uint16_t(first);
        plan.x_last[size_t(x)] = uint16_t(last);
    }
    for (int y = 0; y < dst_h; ++y) {
        int first, last;
        span_of(y, dst_h, src_h, first, last);
        plan.y_first[size_t(y)] = uint16_t(first);
        plan.y_last[size_t(y)] = uint16_t(last);
    }
    // The spans only move right as the target column grows.
    int low = 0, high = 0;
    // One sweep serves all tile columns: low and high carry on from the previous tile instead of
    // starting again. A target column whose box straddles two tiles falls in the ranges of both,
    // and a tile beyond the source's right edge gets the empty range [dst_w, dst_w).
    for (int t = 0; t < tiles_across; ++t) {
        int left = t * tile_size, right = left + tile_size;
        while (low < dst_w && plan.x_last[size_t(low)] <= left)
            ++low;
        if (high < low)
            high = low;
        while (high < dst_w && plan.x_first[size_t(high)] < right)
            ++high;
        plan.tile_low[t] = uint16_t(low);
        plan.tile_high[t] = uint16_t(high);
    }
}

void scale_part(const uint8_t* src, const scale_plan& plan, uint8_t* dst, int x0, int x1, int y0,
                int y1, const bool background[16])
{
    int src_w = plan.src_w;
    uint16_t ground = 0;
    for (int i = 0; i < 16; ++i)
        if (background[i])
            ground = uint16_t(ground | 1u << i);
    for (int y = y0; y < y1; ++y) {
        int top = plan.y_first[size_t(y)], bottom = plan.y_last[size_t(y)];
        // Rows are addressed with the full target width, so a partial rectangle lands in place and
        // the pixels round it keep their earlier values.
        uint8_t* out = dst + size_t(y) * size_t(plan.dst_w);
        for (int x = x0; x < x1; ++x) {
            int left = plan.x_first[size_t(x)], right = plan.x_last[size_t(x)];
            if (right - left == 1 && bottom - top == 1)
                out[x] = src[top * src_w + left] & 15;
            else if (right - left == 1 && bottom - top == 2 &&
                     ((src[top * src_w + left] ^ src[(top + 1) * src_w + left]) & 15) == 0)
                out[x] = src[top * src_w + left] & 15;  // the most common box, of one colour
            else
                out[x] = box_colour(src, src_w, left, right, top, bottom, ground);
        }
    }
}

int changed_columns(const scale_plan& plan, const tile_map& tiles, int y0, int y1, int* runs)
{
    if (y0 >= y1)
        return 0;
    int first_band = plan.y_first[size_t(y0)] / tile_size;
    // y_last is one past the box's end, so the last source row actually read is one less; without
    // the subtraction a box ending on a tile edge would pull in the next band.
    int last_band = (plan.y_last[size_t(y1 - 1)] - 1) / tile_size;
    if (last_band >= tiles_down)
        last_band = tiles_down - 1;
    uint64_t mask[tile_words] = {};
    bool any = false;
    for (int band = first_band; band <= last_band; ++band)
        for (int w = 0; w < tile_words; ++w) {
            // The bands are merged, so a column counts as changed for all of [y0, y1) when a tile
            // in any one band changed.
            mask[w] |= tiles.rows[band][w];
            any = any || mask[w] != 0;
        }
    if (!any)
        return 0;
    int count = 0;
    for (int t = 0; t < tiles_across;) {
        if (!(mask[t / 64] >> (t % 64) & 1)) {
            ++t;
            continue;
        }
        int end = t + 1;
        while (end < tiles_across && (mask[end / 64] >> (end % 64) & 1))
            ++end;
        // Neighbouring changed tiles form one run, from the first tile's lowest column to the last
        // tile's end.
        int low = plan.tile_low[t], high = plan.tile_high[end - 1];
        // Runs of tiles a target pixel apart may share a column: joined.
        if (count > 0 && runs[2 * count - 1] >= low)
            runs[2 * count - 1] = high;
        else if (low < high) {
            runs[2 * count] = low;
            runs[2 * count + 1] = high;
            ++count;
        }
        t = end;
    }
    return count;
}

void scale_picture(const uint8_t* src, int src_w, int src_h, uint8_t* dst, int dst_w, int dst_h,
                   const bool background[16])
{
    static scale_plan plan;
    plan_scale(plan, src_w, src_h, dst_w, dst_h);
    scale_part(src, plan, dst, 0, dst_w, 0, dst_h, background);
}
