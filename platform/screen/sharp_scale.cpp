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
    std::vector<uint8_t> channel_weight;  // each weight once a channel, for loops over bytes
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
    a.channel_weight.assign(size_t(window) * 4, 0);
    for (size_t i = 0; i < a.channel_weight.size(); ++i)
        a.channel_weight[i] = uint8_t(a.weight[i / 4]);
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

// One 8-bit channel of two pixels mixed, the second taking weight of 256
// (never 256 itself): (a * (256 - weight) + b * weight) / 256 rounded
// down, written as a * 256 + (b - a) * weight in 16 bits, which wrap on
// the way and end in range. One multiply; a loop of them over a row's
// bytes the compiler does many at a time.
static uint8_t mix_channel(uint8_t a, uint8_t b, uint16_t weight)
{
    return uint8_t(uint16_t((a << 8) + uint16_t(b - a) * weight) >> 8);
}

// Two rows of width pixels mixed into out, the second taking weight.
static void mix_rows(const uint32_t* upper, const uint32_t* lower, uint16_t weight, uint32_t* out,
                     size_t width)
{
    const uint8_t* a = reinterpret_cast<const uint8_t*>(upper);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(lower);
    uint8_t* to = reinterpret_cast<uint8_t*>(out);
    for (size_t i = 0; i < 4 * width; ++i)
        to[i] = mix_channel(a[i], b[i], weight);
}

// One source row across the window pixels from begin to end. The common
// cases first: the screen as it is, twice it (640x480 in 1280x960), any
// whole number of times, then any scale, which blends column by column
// with the taps and weights worked out once for the size: each window
// pixel's two source pixels gathered side by side, then mixed channel by
// channel, a window pixel that does not blend weighing its second 0. No
// branch on the weight, and both loops plain runs over memory.
static void scale_row(const uint32_t* row, int begin, int end, uint32_t* out)
{
    if (across.factor == 1) {
        std::memcpy(out, row + begin, size_t(end - begin) * sizeof(uint32_t));
        return;
    }
    if (across.factor == 2 && begin % 2 == 0 && end % 2 == 0) {
        for (int s = begin / 2; s < end / 2; ++s, out += 2)
            out[0] = out[1] = row[s];
        return;
    }
    const int16_t* first = across.first_tap.data() + begin;
    size_t width = size_t(end - begin);
    if (!across.blends) {
        for (size_t i = 0; i < width; ++i)
            out[i] = row[first[i]];
        return;
    }
    static std::vector<uint32_t> firsts, seconds;
    if (firsts.size() < size_t(across.window)) {
        firsts.resize(size_t(across.window));
        seconds.resize(size_t(across.window));
    }
    const int16_t* second = across.second_tap.data() + begin;
    uint32_t* left = firsts.data();
    uint32_t* right = seconds.data();
    for (size_t i = 0; i < width; ++i) {
        left[i] = row[first[i]];
        right[i] = row[second[i]];
    }
    const uint8_t* a = reinterpret_cast<const uint8_t*>(left);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(right);
    const uint8_t* weight = across.channel_weight.data() + 4 * size_t(begin);
    uint8_t* to = reinterpret_cast<uint8_t*>(out);
    for (size_t i = 0; i < 4 * width; ++i)
        to[i] = mix_channel(a[i], b[i], weight[i]);
}

// The source rows scaled across, two kept: the window's rows go down the
// source, each taking one or two neighbouring rows, so that each source
// row is scaled across once however many window rows take it.
struct scaled_rows {
    std::vector<uint32_t> pixels[2];
    int row[2] = {-1, -1};
};

static scaled_rows kept;

// Source row r across the window pixels from begin to end, scaled now
// unless kept. The rows taken only go down, so the row above is the one
// no longer needed.
static const uint32_t* scaled_row(const uint32_t* source, int source_pitch, int r, int begin,
                                  int end)
{
    for (int i = 0; i < 2; ++i)
        if (kept.row[i] == r)
            return kept.pixels[i].data();
    int i = kept.row[0] < kept.row[1] ? 0 : 1;
    scale_row(source + int64_t(r) * source_pitch, begin, end, kept.pixels[i].data());
    kept.row[i] = r;
    return kept.pixels[i].data();
}

void scale_part(const uint32_t* source, int source_pitch, const pixel_rect& source_part,
                uint32_t* window, int window_pitch)
{
    int x0, x1, y0, y1;
    reach(across, source_part.x, source_part.w, x0, x1);
    reach(down, source_part.y, source_part.h, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;
    size_t width = size_t(x1 - x0);
    for (std::vector<uint32_t>& p : kept.pixels)
        if (p.size() < width)
            p.resize(size_t(across.window));
    kept.row[0] = kept.row[1] = -1;
    for (int o = y0; o < y1; ++o) {
        int first = down.first_tap[size_t(o)];
        uint16_t weight = down.weight[size_t(o)];
        uint32_t* out = window + int64_t(down.offset + o) * window_pitch + across.offset + x0;
        const uint32_t* upper = scaled_row(source, source_pitch, first, x0, x1);
        if (weight == 0) {
            std::memcpy(out, upper, width * sizeof(uint32_t));
            continue;
        }
        int second = down.second_tap[size_t(o)];
        const uint32_t* lower = scaled_row(source, source_pitch, second, x0, x1);
        mix_rows(upper, lower, weight, out, width);
    }
}
