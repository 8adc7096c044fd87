#include "picture_scale.h"

// The source span [first, last) behind target step i of n over size.
static void span_of(int i, int n, int size, int& first, int& last)
{
    first = int(int64_t(i) * size / n);
    last = int(int64_t(i + 1) * size / n);
    if (last <= first)
        last = first + 1;
}

static uint8_t box_colour(const uint8_t* src, int src_w, int x0, int x1, int y0, int y1,
                          const bool background[16])
{
    int count[16] = {};
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = src + y * src_w;
        for (int x = x0; x < x1; ++x)
            ++count[row[x] & 15];
    }
    int best = -1;
    for (int i = 0; i < 16; ++i)
        if (!background[i] && count[i] > 0 && (best < 0 || count[i] > count[best]))
            best = i;
    if (best >= 0)
        return uint8_t(best);
    for (int i = 0; i < 16; ++i)
        if (count[i] > 0 && (best < 0 || count[i] > count[best]))
            best = i;
    return uint8_t(best);
}

void scale_picture(const uint8_t* src, int src_w, int src_h, uint8_t* dst, int dst_w, int dst_h,
                   const bool background[16])
{
    for (int y = 0; y < dst_h; ++y) {
        int y0, y1;
        span_of(y, dst_h, src_h, y0, y1);
        uint8_t* out = dst + y * dst_w;
        for (int x = 0; x < dst_w; ++x) {
            int x0, x1;
            span_of(x, dst_w, src_w, x0, x1);
            if (x1 - x0 == 1 && y1 - y0 == 1)
                out[x] = src[y0 * src_w + x0] & 15;
            else
                out[x] = box_colour(src, src_w, x0, x1, y0, y1, background);
        }
    }
}
