#include "sharp_scale.h"

#include <cstring>
#include <vector>

// One axis: for each window pixel the source pixels it blends (second
// taking `weight` of 256), and for each source pixel the window pixels it
// reaches.
struct axis {
    int source = 0;
    int window = 0;
    int offset = 0;  // where the picture starts in the window
    std::vector<int16_t> first_tap, second_tap;
    std::vector<uint16_t> weight;
    std::vector<int> reach_begin, reach_end;
    int factor = 0;       // each source pixel this many window pixels, or 0
    bool blends = false;  // some window pixel mixes two source pixels
};

static axis across, down;
static pixel_rect picture = {0, 0, 0, 0};

// Sharp scaling, the DOS emulators' way: the source repeated the largest
// whole number of times that fits (a nearest-pixel scale that loses
// nothing), then that scaled smoothly to the picture's size. A window pixel
// blends two source pixels only where it straddles their border, so no
// one-pixel line is lost and every row keeps its height to within a pixel;
// at a whole-number scale nothing blends at all. Smaller than the source,
// it is plain bilinear: a line is dimmed, never dropped.
static void sharp_taps(axis& a)
{
    int64_t k = a.window >= a.source ? a.window / a.source : 1;
    int64_t repeated = a.source * k;
    int64_t span = 2 * int64_t(a.window);
    for (int o = 0; o < a.window; ++o) {
        // The window pixel's centre in the repeated picture, less half a
        // pixel: (2o + 1) * repeated / (2 * window) - 1/2.
        int64_t at = (2 * o + 1) * repeated - a.window;
        int64_t first = at < 0 ? 0 : at / span;
        int64_t part = at < 0 ? 0 : at % span;
        int64_t second = first + 1 < repeated ? first + 1 : repeated - 1;
        int s0 = int(first / k);
        int s1 = int(second / k);
        int64_t weight = s0 == s1 ? 0 : (part * 256 + span / 2) / span;
        if (weight >= 256) {
            s0 = s1;
            weight = 0;
        }
        if (weight == 0)
            s1 = s0;
        a.first_tap[size_t(o)] = int16_t(s0);
        a.second_tap[size_t(o)] = int16_t(s1);
        a.weight[size_t(o)] = uint16_t(weight);
    }
}

static void build_axis(axis& a, int source, int window, int offset)
{
    a.source = source;
    a.window = window;
    a.offset = offset;
    a.first_tap.assign(size_t(window), 0);
    a.second_tap.assign(size_t(window), 0);
    a.weight.assign(size_t(window), 0);
    sharp_taps(a);
    a.factor = window % source == 0 ? window / source : 0;
    a.blends = false;
    for (uint16_t w : a.weight)
        a.blends = a.blends || w != 0;
    a.reach_begin.assign(size_t(source), window);
    a.reach_end.assign(size_t(source), 0);
    for (int o = 0; o < window; ++o) {
        for (int s : {int(a.first_tap[size_t(o)]), int(a.second_tap[size_t(o)])}) {
            if (o < a.reach_begin[size_t(s)])
                a.reach_begin[size_t(s)] = o;
            if (o + 1 > a.reach_end[size_t(s)])
                a.reach_end[size_t(s)] = o + 1;
        }
    }
    // A source pixel that a smaller picture skips reaches where its
    // neighbours do, so that a range of them reaches from its first to
    // its last window pixel.
    for (int s = source - 2; s >= 0; --s)
        if (a.reach_begin[size_t(s)] == window)
            a.reach_begin[size_t(s)] = a.reach_begin[size_t(s) + 1];
    for (int s = 1; s < source; ++s)
        if (a.reach_end[size_t(s)] == 0)
            a.reach_end[size_t(s)] = a.reach_end[size_t(s) - 1];
}

// The 4:3 picture as large as the window allows, centred.
void scale_layout(int source_w, int source_h, int window_w, int window_h)
{
    int64_t num = window_w, den = 640;
    if (int64_t(window_w) * 480 > int64_t(window_h) * 640) {
        num = window_h;
        den = 480;
    }
    picture = {0, 0, window_w, window_h};
    if (den == 480) {
        picture.w = int(640 * num / den);
        picture.x = (window_w - picture.w) / 2;
    } else {
        picture.h = int(480 * num / den);
        picture.y = (window_h - picture.h) / 2;
    }
    if (picture.w < 1)
        picture.w = 1;
    if (picture.h < 1)
        picture.h = 1;
    build_axis(across, source_w, picture.w, picture.x);
    build_axis(down, source_h, picture.h, picture.y);
}

static int repeat(const axis& a)
{
    return a.window >= a.source && a.source > 0 ? a.window / a.source : 1;
}

int scale_repeat_across()
{
    return repeat(across);
}

int scale_repeat_down()
{
    return repeat(down);
}

pixel_rect scale_picture_rect()
{
    return picture;
}

static void reach(const axis& a, int start, int length, int& begin, int& end)
{
    begin = a.window;
    end = 0;
    if (length <= 0 || a.source == 0)
        return;
    int last = start + length - 1;
    if (start < 0)
        start = 0;
    if (last >= a.source)
        last = a.source - 1;
    if (start > last)
        return;
    // Reaches only grow with the source coordinate.
    begin = a.reach_begin[size_t(start)];
    end = a.reach_end[size_t(last)];
}

pixel_rect scale_reach(const pixel_rect& source)
{
    int x0, x1, y0, y1;
    reach(across, source.x, source.w, x0, x1);
    reach(down, source.y, source.h, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return {0, 0, 0, 0};
    return {across.offset + x0, down.offset + y0, x1 - x0, y1 - y0};
}

// Two 8-bit-a-channel pixels mixed, the second taking weight of 256.
static uint32_t mix(uint32_t a, uint32_t b, uint32_t weight)
{
    uint32_t keep = 256 - weight;
    uint32_t odd = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    uint32_t even = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) &
                    0xFF00FF00u;
    return odd | even;
}

// The common cases first: twice the screen (640x480 in 1280x960), any
// whole number of times, then any scale; blending only where it is used.
static void scale_row(const uint32_t* row, int begin, int end, uint32_t* out)
{
    if (across.factor == 2 && begin % 2 == 0 && end % 2 == 0) {
        for (int s = begin / 2; s < end / 2; ++s, out += 2)
            out[0] = out[1] = row[s];
        return;
    }
    if (across.factor > 0 && !across.blends) {
        for (int o = begin; o < end; ++o)
            *out++ = row[o / across.factor];
        return;
    }
    const int16_t* first = across.first_tap.data();
    if (!across.blends) {
        for (int o = begin; o < end; ++o)
            *out++ = row[first[o]];
        return;
    }
    for (int o = begin; o < end; ++o) {
        uint32_t w = across.weight[size_t(o)];
        uint32_t p = row[first[o]];
        *out++ = w ? mix(p, row[across.second_tap[size_t(o)]], w) : p;
    }
}

void scale_part(const uint32_t* source, int source_pitch, const pixel_rect& source_part,
                uint32_t* window, int window_pitch)
{
    int x0, x1, y0, y1;
    reach(across, source_part.x, source_part.w, x0, x1);
    reach(down, source_part.y, source_part.h, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    static std::vector<uint32_t> upper, lower;
    size_t width = size_t(x1 - x0);
    if (upper.size() < width) {
        upper.resize(size_t(across.window));
        lower.resize(size_t(across.window));
    }
    int upper_row = -1, lower_row = -1;
    const uint32_t* previous = nullptr;
    int previous_first = -1, previous_second = -1;
    uint16_t previous_weight = 0;
    for (int o = y0; o < y1; ++o) {
        int first = down.first_tap[size_t(o)];
        int second = down.second_tap[size_t(o)];
        uint16_t weight = down.weight[size_t(o)];
        uint32_t* out = window + int64_t(down.offset + o) * window_pitch + across.offset + x0;
        if (previous && first == previous_first && second == previous_second &&
            weight == previous_weight) {
            std::memcpy(out, previous, width * sizeof(uint32_t));
            continue;
        }
        if (upper_row != first) {
            scale_row(source + int64_t(first) * source_pitch, x0, x1, upper.data());
            upper_row = first;
        }
        if (weight == 0) {
            std::memcpy(out, upper.data(), width * sizeof(uint32_t));
        } else {
            if (lower_row != second) {
                scale_row(source + int64_t(second) * source_pitch, x0, x1, lower.data());
                lower_row = second;
            }
            for (size_t i = 0; i < width; ++i)
                out[i] = mix(upper[i], lower[i], weight);
        }
        previous = out;
        previous_first = first;
        previous_second = second;
        previous_weight = weight;
    }
}
