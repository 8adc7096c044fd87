#include "raster.h"

#include <cstddef>
#include <cstring>

// A line is walked along its major axis, that of the longer span (x on a
// tie). The pixel of major step i = 0..major lies off the major axis by
// floor(i * minor / major + 1/2), halves rounded up, in the line's
// direction; the walk keeps that fraction as an error term
//   e = 2 * minor * i + major - 2 * major * offset,  0 <= e < 2 * major.
// The offset never falls, so the line is a series of runs of equal offset:
// rows for a line wider than tall, columns for a taller one, each drawn
// whole. Between the first and the last, a run is q or q + 1 steps long,
// q = major / minor, and e at the start of each run tells which.
//
// The steps that land on the grid are one unbroken range, found once per
// line; only they are walked, without checks.

namespace {

// The line in the terms of its walk.
struct walk {
    uint8_t* p;              // first pixel on the grid
    ptrdiff_t major_step;    // pointer step along the major axis
    ptrdiff_t minor_step;    // and across it
    int32_t count;           // pixels on the grid, at least 1
    int32_t error;           // e at the first of them
    int32_t major, minor;
};

// A byte pattern for stores of up to 16 bytes at once.
struct pattern {
    uint64_t low, high;
};

pattern pattern_of(uint8_t colour)
{
    uint64_t v = 0x0101010101010101ull * colour;
    return {v, v};
}

template <int bytes>
inline void put(uint8_t* p, const pattern& v)
{
    static_assert(bytes <= int(sizeof(pattern)), "a store of at most a pattern");
    std::memcpy(p, &v, bytes);
}

// n >= 1 bytes from p: two stores of the widest size not above n, the
// second ending at the last byte.
inline void fill(uint8_t* p, int32_t n, const pattern& v)
{
    if (n >= 32) {
        std::memset(p, int(v.low & 0xFF), size_t(n));
    } else if (n >= 16) {
        put<16>(p, v);
        put<16>(p + n - 16, v);
    } else if (n >= 8) {
        put<8>(p, v);
        put<8>(p + n - 8, v);
    } else if (n >= 4) {
        put<4>(p, v);
        put<4>(p + n - 4, v);
    } else if (n >= 2) {
        put<2>(p, v);
        put<2>(p + n - 2, v);
    } else {
        put<1>(p, v);
    }
}

// The next run's length, q or q + 1, and e at the run after it.
struct run_rule {
    int32_t q;          // major / minor
    int32_t s;          // 2 * major - 2 * minor * q: a run is q + 1 when e < s
    int32_t two_minor;
};

inline int32_t next_run(const run_rule& rule, int32_t& error)
{
    int32_t longer = error < rule.s;
    error += longer ? rule.two_minor - rule.s : -rule.s;
    return rule.q + longer;
}

// ---- rows: a line wider than tall ----

// A row of n pixels from p on in the direction of x (+1 or -1).
template <int direction>
inline uint8_t* row(uint8_t* p, int32_t n, const pattern& v)
{
    fill(direction > 0 ? p : p - n + 1, n, v);
    return p + direction * n;
}

// Whole rows while the rest of the line is longer than q, each of q or
// q + 1 pixels and so in reach of two stores of bytes each (bytes <= q <
// 2 * bytes), or a memset when bytes is 0.
template <int direction, int bytes>
void whole_rows(walk& w, const run_rule& rule, const pattern& v)
{
    uint8_t* p = w.p;
    int32_t n = w.count;
    int32_t error = w.error;
    while (n > rule.q) {
        int32_t length = next_run(rule, error);
        uint8_t* left = direction > 0 ? p : p - length + 1;
        if (bytes == 0) {
            std::memset(left, int(v.low & 0xFF), size_t(length));
        } else {
            put<bytes>(left, v);
            put<bytes>(left + length - bytes, v);
        }
        p += direction * length + w.minor_step;
        n -= length;
    }
    w.p = p;
    w.count = n;
    w.error = error;
}

template <int direction>
void draw_rows(walk& w, const run_rule& rule, const pattern& v)
{
    int32_t q = rule.q;
    if (q >= 32)
        whole_rows<direction, 0>(w, rule, v);
    else if (q >= 16)
        whole_rows<direction, 16>(w, rule, v);
    else if (q >= 8)
        whole_rows<direction, 8>(w, rule, v);
    else if (q >= 4)
        whole_rows<direction, 4>(w, rule, v);
    else if (q >= 2)
        whole_rows<direction, 2>(w, rule, v);
    else
        whole_rows<direction, 1>(w, rule, v);
    // The rest, q pixels at most, lies in the next row.
    if (w.count > 0)
        row<direction>(w.p, w.count, v);
}

// ---- columns: a line taller than wide ----

inline uint8_t* column(uint8_t* p, int32_t n, ptrdiff_t step, uint8_t colour)
{
    for (int32_t i = 0; i < n; ++i, p += step)
        *p = colour;
    return p;
}

// Whole columns while the rest is longer than q: q pixels, then the one
// after them if the column is q + 1 long, else the q-th again. shortest
// is q when known here, else 0.
template <int shortest>
void whole_columns(walk& w, const run_rule& rule, uint8_t colour)
{
    uint8_t* p = w.p;
    int32_t n = w.count;
    int32_t error = w.error;
    int32_t q = shortest > 0 ? shortest : rule.q;
    ptrdiff_t step = w.major_step;
    while (n > q) {
        int32_t length = next_run(rule, error);
        p = column(p, q, step, colour);
        bool longer = length > q;
        p[longer ? 0 : -step] = colour;
        p += (longer ? step : 0) + w.minor_step;
        n -= length;
    }
    w.p = p;
    w.count = n;
    w.error = error;
}

void draw_columns(walk& w, const run_rule& rule, uint8_t colour)
{
    switch (rule.q) {
    case 1:
        whole_columns<1>(w, rule, colour);
        break;
    case 2:
        whole_columns<2>(w, rule, colour);
        break;
    case 3:
        whole_columns<3>(w, rule, colour);
        break;
    default:
        whole_columns<0>(w, rule, colour);
        break;
    }
    column(w.p, w.count, w.major_step, colour);
}

// ---- the line ----

// The first major step whose offset reaches k, 1 <= k <= minor.
int64_t first_step_reaching(int64_t k, int64_t major, int64_t minor)
{
    return ((2 * k - 1) * major + 2 * minor - 1) / (2 * minor);
}

// The steps i whose coordinate start + direction * i lies on 0..size-1.
void on_grid(int32_t start, int32_t direction, int32_t size, int64_t& low, int64_t& high)
{
    low = direction > 0 ? -start : start - size + 1;
    high = low + size - 1;
}

// Narrows the walk to its steps on the grid: false when there are none.
// a is the major axis, b the other; the walk starts at (a0, b0).
bool clip(walk& w, int32_t a0, int32_t a_direction, int32_t a_size, int32_t b0,
          int32_t b_direction, int32_t b_size, int64_t& first, int64_t& offset)
{
    int64_t major = w.major, minor = w.minor;
    int64_t low, high;
    on_grid(a0, a_direction, a_size, low, high);
    first = low > 0 ? low : 0;
    int64_t last = high < major ? high : major;
    int64_t offset_low, offset_high;
    on_grid(b0, b_direction, b_size, offset_low, offset_high);
    if (offset_high < 0 || offset_low > minor)
        return false;
    if (offset_low > 0) {
        int64_t reach = first_step_reaching(offset_low, major, minor);
        if (reach > first)
            first = reach;
    }
    if (offset_high < minor) {
        int64_t leave = first_step_reaching(offset_high + 1, major, minor) - 1;
        if (leave < last)
            last = leave;
    }
    if (first > last)
        return false;
    offset = major > 0 ? (2 * minor * first + major) / (2 * major) : 0;
    w.error = int32_t(2 * minor * first + major - 2 * major * offset);
    w.count = int32_t(last - first + 1);
    return true;
}

}  // namespace

int32_t raster_line(uint8_t* pixels, int16_t width, int16_t height, int16_t x0, int16_t y0,
                    int16_t x1, int16_t y1, uint8_t colour)
{
    int32_t dx = int32_t(x1) - x0;
    int32_t dy = int32_t(y1) - y0;
    int32_t step_x = dx < 0 ? -1 : 1;
    int32_t step_y = dy < 0 ? -1 : 1;
    int32_t span_x = dx < 0 ? -dx : dx;
    int32_t span_y = dy < 0 ? -dy : dy;
    bool x_major = span_x >= span_y;
    walk w;
    w.major = x_major ? span_x : span_y;
    w.minor = x_major ? span_y : span_x;
    int32_t length = w.major + 1;
    // Wholly beside the grid: nothing to walk.
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width && x1 >= width) ||
        (y0 >= height && y1 >= height))
        return length;

    int64_t first = 0, offset = 0;
    bool inside = x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < width && x1 < width &&
                  y0 < height && y1 < height;
    if (inside) {
        w.count = length;
        w.error = w.major;
    } else if (x_major) {
        if (!clip(w, x0, step_x, width, y0, step_y, height, first, offset))
            return length;
    } else if (!clip(w, y0, step_y, height, x0, step_x, width, first, offset)) {
        return length;
    }
    int64_t x = x0 + step_x * (x_major ? first : offset);
    int64_t y = y0 + step_y * (x_major ? offset : first);
    w.p = pixels + ptrdiff_t(y) * width + ptrdiff_t(x);
    ptrdiff_t along_x = step_x, along_y = step_y * ptrdiff_t(width);
    w.major_step = x_major ? along_x : along_y;
    w.minor_step = x_major ? along_y : along_x;

    pattern v = pattern_of(colour);
    if (w.minor == 0) {
        if (x_major)
            fill(step_x > 0 ? w.p : w.p - w.count + 1, w.count, v);
        else
            column(w.p, w.count, w.major_step, colour);
        return length;
    }

    // The first run, to its end or the line's: those of its steps whose
    // e stays below 2 * major.
    int32_t two_minor = 2 * w.minor, two_major = 2 * w.major;
    int32_t first_run = (two_major - w.error + two_minor - 1) / two_minor;
    int32_t n = first_run < w.count ? first_run : w.count;
    if (x_major)
        w.p = step_x > 0 ? row<+1>(w.p, n, v) : row<-1>(w.p, n, v);
    else
        w.p = column(w.p, n, w.major_step, colour);
    w.count -= n;
    if (w.count == 0)
        return length;
    w.p += w.minor_step;
    w.error += two_minor * first_run - two_major;

    run_rule rule;
    rule.q = w.major / w.minor;
    rule.s = two_major - two_minor * rule.q;
    rule.two_minor = two_minor;
    if (!x_major)
        draw_columns(w, rule, colour);
    else if (step_x > 0)
        draw_rows<+1>(w, rule, v);
    else
        draw_rows<-1>(w, rule, v);
    return length;
}
