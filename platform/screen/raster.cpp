#include "raster.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

// A line is walked along its major axis, that of the longer span (x on a
// tie). The pixel of major step i = 0..major lies off the major axis by
// floor(i * minor / major + 1/2), halves rounded up, in the line's
// direction; as an error term,
//   e = 2 * minor * i + major - 2 * major * offset,  0 <= e < 2 * major.
// The offset never falls, so the line is a series of runs of equal offset:
// rows for a line wider than tall, columns for a taller one, each drawn
// whole, rows by stores of several pixels at once. A line steeper than one
// in two across its major axis has fewer runs along the diagonal, between
// the steps that keep the offset, and is drawn in those.
//
// Where each run begins is a division by a constant of the line, kept as
// a running sum of its multiply, so that no run waits on a decision about
// the one before. Between the first and the last, a run is q or q + 1
// pixels long, and is drawn as q of them and its last, with no branch on
// which.
//
// The steps that land on the grid are one unbroken range, found once per
// line; only they are walked, without checks. A line wholly beside the
// grid costs four comparisons.

namespace {

// ---- stores ----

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

// ---- division by a constant of the line ----

// floor(n / d) for n < 2^32 and 2 <= d < 2^32 by a multiply: the high half
// of ceil(2^64 / d) * n, a number below 2^96, is exact in that range.
struct wide {
    uint64_t high, low;

    wide& operator+=(const wide& other)
    {
        low += other.low;
        high += other.high + (low < other.low);
        return *this;
    }
};

// c * n for c <= 2^63 and n < 2^32, from products of 32-bit halves.
wide times(uint64_t c, uint32_t n)
{
    uint64_t low_part = (c & 0xFFFFFFFF) * n;
    uint64_t high_part = (c >> 32) * n;
    uint64_t low = low_part + (high_part << 32);
    return {(high_part >> 32) + (low < low_part), low};
}

constexpr uint64_t reciprocal_of(uint32_t d)
{
    return UINT64_MAX / d + 1;
}

// Those of 2 * k for the spans of lines on any screen of the PC, worked
// out before: a division is slower than the rest of a short line. Worked
// out as the program starts, not carried in it: the tables are 12 KB that
// hardly compress, the loops that make them a few bytes.
struct reciprocals {
    static constexpr int32_t size = 1025;
    uint64_t of_twice[size];
    reciprocals() : of_twice()
    {
        for (int32_t k = 1; k < size; ++k)
            of_twice[k] = reciprocal_of(uint32_t(2 * k));
    }
};
const reciprocals known_reciprocals;

struct divider {
    uint64_t reciprocal;
    uint32_t operator()(uint32_t n) const { return uint32_t(times(reciprocal, n).high); }
    wide times_by(uint32_t n) const { return times(reciprocal, n); }
};

// Division by 2 * k, k >= 1.
divider by_twice(int32_t k)
{
    return {k < reciprocals::size ? known_reciprocals.of_twice[k] : reciprocal_of(uint32_t(2 * k))};
}

// The same for a line of spans below 1024 wholly on the grid, in one
// 64-bit word: floor(n / d) is the high half of ceil(2^32 / d) * n while
// n * d <= 2^32, and the numerators of such a line's runs stay below 2^22
// with d below 2^11.
constexpr int32_t narrow_spans = 1024;

struct narrow {
    uint64_t value;

    narrow& operator+=(const narrow& other)
    {
        value += other.value;
        return *this;
    }
};

struct narrow_reciprocals {
    uint32_t of_twice[narrow_spans];
    narrow_reciprocals() : of_twice()
    {
        for (int32_t k = 1; k < narrow_spans; ++k)
            of_twice[k] = UINT32_MAX / uint32_t(2 * k) + 1;
    }
};
const narrow_reciprocals known_narrow_reciprocals;

struct narrow_divider {
    uint64_t reciprocal;
    narrow times_by(uint32_t n) const { return {reciprocal * n}; }
};

// Division by 2 * k, 1 <= k < narrow_spans.
narrow_divider narrow_by_twice(int32_t k)
{
    return {known_narrow_reciprocals.of_twice[k]};
}

inline uint32_t high_half(const wide& w)
{
    return uint32_t(w.high);
}

inline uint32_t high_half(const narrow& n)
{
    return uint32_t(n.value >> 32);
}

inline void add_to_high_half(wide& w, uint32_t plus)
{
    w.high += plus;
}

inline void add_to_high_half(narrow& n, uint32_t plus)
{
    n.value += uint64_t(plus) << 32;
}

// ---- the walk ----

// The line in the terms of its walk. A pointer is moved on to a run only
// once that run is known to have pixels on the grid: past the last one
// there may be no pixels at all.
struct walk {
    uint8_t* p;            // first pixel on the grid
    ptrdiff_t major_step;  // pointer step along the major axis
    ptrdiff_t minor_step;  // and across it
    int32_t count;         // pixels on the grid, at least 1
    int32_t error;         // e at the first of them
    int32_t major, minor;  // minor >= 1 for the runs
    bool whole_line;       // every pixel of the line is on the grid
};
// A grid is at most 32767 pixels on a side and a span at most 65535, so
// count * 2 * minor + 2 * major, and every numerator of the runs below,
// stays under 2^32.

// The runs of a walk, from its first pixel: run k >= 1 begins at pixel
// floor((2 * major * k + base) / divisor) + plus, with divisor, base and
// plus those of straight runs or of slanted ones. The division's multiply
// is kept as a running sum, reciprocal * (2 * major * k + base), so that
// each run costs an addition.
// The sum is wide, or narrow for a short line wholly on the grid.
template <class sum>
struct runs {
    uint32_t whole;  // runs that end on the grid
    uint32_t q;      // the shortest length of a run between the first and the last
    uint32_t begin;  // the first pixel of the run at hand
    sum product;     // reciprocal * numerator of the run after, plus in its high half
    sum step;        // reciprocal * 2 * major

    uint32_t next_begin()
    {
        uint32_t end = high_half(product);
        product += step;
        return end;
    }
};

// From the numerator of run 1 on.
template <class by_type>
auto runs_from(const by_type& by, uint32_t first, uint32_t two_major, uint32_t plus)
{
    runs<decltype(by.times_by(0))> r;
    r.step = by.times_by(two_major);
    r.q = high_half(r.step);
    r.begin = 0;
    r.product = by.times_by(first);
    add_to_high_half(r.product, plus);
    return r;
}

// The divider by 2 * k for the runs of the walk: narrow ones for a short
// line wholly on the grid.
template <class sum>
auto runs_divider(int32_t k)
{
    if constexpr (std::is_same_v<sum, narrow>)
        return narrow_by_twice(k);
    else
        return by_twice(k);
}

// Runs of equal offset: rows or columns. Run k begins at the first pixel
// whose error term reaches the k-th overflow: e + 2 * minor * i >= 2 *
// major * k.
template <class sum>
[[gnu::always_inline]] inline runs<sum> straight_runs(const walk& w)
{
    uint32_t two_major = uint32_t(2 * w.major), two_minor = uint32_t(2 * w.minor);
    uint32_t e = uint32_t(w.error);
    runs<sum> r = runs_from(runs_divider<sum>(w.minor), two_major - e + two_minor - 1, two_major,
                            0);
    // Run k ends on the grid when run k + 1 begins at count or before:
    // 2 * major * (k + 1) <= 2 * minor * count + e; for the whole line
    // (count = major + 1, e = major, 2 * minor <= major) that is k < minor,
    // or k <= minor when 2 * minor = major.
    if (w.whole_line)
        r.whole = uint32_t(w.minor + (two_minor == uint32_t(w.major)));
    else
        r.whole = by_twice(w.major)(uint32_t(w.count) * two_minor + e);
    return r;
}

// Runs of a line steeper than one in two across its major axis, along
// the diagonal: the pixels between two steps without a minor step, of
// which there are fewer. With slant = major - minor, pixel i has had
// ceil((2 * slant * i - e) / (2 * major)) of them; run k >= 1 begins at
// floor((2 * major * (k - 1) + e) / (2 * slant)) + 1. slant >= 1.
template <class sum>
[[gnu::always_inline]] inline runs<sum> slanted_runs(const walk& w, int32_t slant)
{
    uint32_t two_major = uint32_t(2 * w.major), two_slant = uint32_t(2 * slant);
    uint32_t e = uint32_t(w.error);
    runs<sum> r = runs_from(runs_divider<sum>(slant), e, two_major, 1);
    // Run k ends on the grid when 2 * major * k + e < 2 * slant * count;
    // for the whole line (count = major + 1, e = major, 2 * slant < major)
    // that is k < slant.
    uint32_t reach = uint32_t(w.count) * two_slant;
    if (w.whole_line)
        r.whole = uint32_t(slant);
    else
        r.whole = reach > e ? by_twice(w.major)(reach - e + two_major - 1) : 0;
    return r;
}

// ---- rows: a line wider than tall ----

// The pixels from..to - 1 of the walk, in the row whose pixel 0 is at row.
template <int direction>
void part_row(uint8_t* row, uint32_t from, uint32_t to, const pattern& v)
{
    fill(direction > 0 ? row + from : row - ptrdiff_t(to) + 1, int32_t(to - from), v);
}

// Rows whose length is between bytes and 2 * bytes, each by two stores of
// that size, one from each end; a memset when bytes is 0. row is the row
// before the first of them.
template <int direction, int bytes, class sum>
uint8_t* whole_rows(runs<sum>& r, uint8_t* row, uint32_t count, ptrdiff_t minor_step,
                    const pattern& v)
{
    // The places of a row's ends, from row: the first pixel and the one
    // after the last, or the other way round to the left.
    auto place = [](uint32_t i) { return direction > 0 ? ptrdiff_t(i) : 1 - ptrdiff_t(i); };
    ptrdiff_t from = place(r.begin);
    for (uint32_t j = 0; j < count; ++j) {
        row += minor_step;
        uint32_t end = r.next_begin();
        ptrdiff_t to = place(end);
        uint8_t* left = row + (direction > 0 ? from : to);
        uint8_t* right = row + (direction > 0 ? to : from);
        if (bytes == 0) {
            std::memset(left, int(v.low & 0xFF), size_t(right - left));
        } else {
            put<bytes>(left, v);
            put<bytes>(right - bytes, v);
        }
        from = to;
        r.begin = end;
    }
    return row;
}

template <int direction, class sum>
void draw_rows(const walk& w, const pattern& v)
{
    runs<sum> r = straight_runs<sum>(w);
    uint8_t* row = w.p;
    if (r.whole > 0) {
        // The first row may be cut by the grid's edge, or be the line's
        // first half run: of any length.
        uint32_t end = r.next_begin();
        part_row<direction>(row, 0, end, v);
        r.begin = end;
        uint32_t middle = r.whole - 1;
        if (r.q >= 32)
            row = whole_rows<direction, 0>(r, row, middle, w.minor_step, v);
        else if (r.q >= 16)
            row = whole_rows<direction, 16>(r, row, middle, w.minor_step, v);
        else if (r.q >= 8)
            row = whole_rows<direction, 8>(r, row, middle, w.minor_step, v);
        else if (r.q >= 4)
            row = whole_rows<direction, 4>(r, row, middle, w.minor_step, v);
        else
            row = whole_rows<direction, 2>(r, row, middle, w.minor_step, v);
        if (r.begin == uint32_t(w.count))
            return;
        row += w.minor_step;
    }
    part_row<direction>(row, r.begin, uint32_t(w.count), v);
}

// ---- runs a step apart: columns, diagonals ----

// n pixels from p on, a step apart.
inline void run(uint8_t* p, int32_t n, ptrdiff_t step, uint8_t colour)
{
    for (int32_t i = 0; i < n; ++i)
        p[i * step] = colour;
}

// Runs of q or q + 1 pixels, a step of along apart, and a step of
// along + between from one run to the next: q of them, then the one after
// if the run is the longer, else the q-th again. shortest is q when it is
// known here, else 0. p is the first pixel of the run before the first of
// them, advance the way from there to the next.
template <int shortest, class sum>
uint8_t* whole_runs(runs<sum>& r, uint8_t* p, ptrdiff_t& advance, uint32_t count, ptrdiff_t along,
                    ptrdiff_t between, uint8_t colour)
{
    int32_t q = shortest > 0 ? shortest : int32_t(r.q);
    ptrdiff_t last_of_short = (q - 1) * along;
    ptrdiff_t after_short = q * along + between;
    ptrdiff_t step = advance;
    uint32_t begin = r.begin;
    for (uint32_t j = 0; j < count; ++j) {
        p += step;
        uint32_t end = r.next_begin();
        // All ones for the longer run: a mask, since a branch on it would
        // be taken at random.
        ptrdiff_t longer = -ptrdiff_t(end - begin - uint32_t(q));
        run(p, q, along, colour);
        p[last_of_short + (along & longer)] = colour;
        step = after_short + (along & longer);
        begin = end;
    }
    r.begin = begin;
    advance = step;
    return p;
}

// whole_runs for the walk's q: each q up to 15 with its own, whose runs
// are straight-line code; the rest with the loop.
template <int shortest, class sum>
uint8_t* whole_runs_of_q(runs<sum>& r, uint8_t* p, ptrdiff_t& advance, uint32_t count,
                         ptrdiff_t along, ptrdiff_t between, uint8_t colour)
{
    if constexpr (shortest > 15)
        return whole_runs<0>(r, p, advance, count, along, between, colour);
    else if (r.q == shortest)
        return whole_runs<shortest>(r, p, advance, count, along, between, colour);
    else
        return whole_runs_of_q<shortest + 1>(r, p, advance, count, along, between, colour);
}

// The walk's count pixels as runs of pixels along apart.
template <class sum>
void draw_runs(const walk& w, runs<sum> r, ptrdiff_t along, ptrdiff_t between, uint8_t colour)
{
    uint8_t* p = w.p;
    if (r.whole > 0) {
        uint32_t end = r.next_begin();
        run(p, int32_t(end), along, colour);
        ptrdiff_t advance = ptrdiff_t(end) * along + between;
        r.begin = end;
        // Runs between the first and the last are at least 2 long.
        p = whole_runs_of_q<2>(r, p, advance, r.whole - 1, along, between, colour);
        if (r.begin == uint32_t(w.count))
            return;
        p += advance;
    }
    run(p, w.count - int32_t(r.begin), along, colour);
}

// ---- clipping ----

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
bool clip(walk& w, int32_t a0, int32_t a_direction, int32_t a_size, int32_t b0, int32_t b_direction,
          int32_t b_size, int64_t& first, int64_t& offset)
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

// Draws the walk: straight along an axis or the diagonal at once, any
// other line in runs, with sums of the width the walk allows.
template <class sum>
void draw_walk(const walk& w, bool x_major, int32_t step_x, uint8_t colour)
{
    int32_t slant = w.major - w.minor;
    if (w.minor == 0) {
        if (x_major)
            fill(step_x > 0 ? w.p : w.p - w.count + 1, w.count, pattern_of(colour));
        else
            run(w.p, w.count, w.major_step, colour);
    } else if (slant == 0) {
        run(w.p, w.count, w.major_step + w.minor_step, colour);
    } else if (2 * w.minor > w.major) {
        draw_runs(w, slanted_runs<sum>(w, slant), w.major_step + w.minor_step, -w.minor_step,
                  colour);
    } else if (!x_major) {
        draw_runs(w, straight_runs<sum>(w), w.major_step, w.minor_step, colour);
    } else if (step_x > 0) {
        draw_rows<+1, sum>(w, pattern_of(colour));
    } else {
        draw_rows<-1, sum>(w, pattern_of(colour));
    }
}

// A line not wholly on the grid, or too long for narrow sums: its steps
// on the grid found first. Kept apart, so that the common line's setup
// stays short.
[[gnu::noinline]] void draw_clipped(walk w, uint8_t* pixels, int32_t width, int32_t height,
                                    int32_t x0, int32_t y0, int32_t step_x, int32_t step_y,
                                    bool x_major, uint8_t colour)
{
    int64_t first = 0, offset = 0;
    if (x_major) {
        if (!clip(w, x0, step_x, width, y0, step_y, height, first, offset))
            return;
    } else if (!clip(w, y0, step_y, height, x0, step_x, width, first, offset)) {
        return;
    }
    int64_t x = x0 + step_x * (x_major ? first : offset);
    int64_t y = y0 + step_y * (x_major ? offset : first);
    w.p = pixels + ptrdiff_t(y) * width + ptrdiff_t(x);
    ptrdiff_t along_x = step_x, along_y = step_y * ptrdiff_t(width);
    w.major_step = x_major ? along_x : along_y;
    w.minor_step = x_major ? along_y : along_x;
    draw_walk<wide>(w, x_major, step_x, colour);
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
    bool inside = x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < width && x1 < width &&
                  y0 < height && y1 < height;
    if (!inside || w.major >= narrow_spans) {
        // Wholly beside the grid: nothing to walk.
        if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= width && x1 >= width) ||
            (y0 >= height && y1 >= height))
            return length;
        w.whole_line = false;
        draw_clipped(w, pixels, width, height, x0, y0, step_x, step_y, x_major, colour);
        return length;
    }
    w.whole_line = true;
    w.count = length;
    w.error = w.major;
    w.p = pixels + ptrdiff_t(y0) * width + x0;
    ptrdiff_t along_x = step_x, along_y = step_y * ptrdiff_t(width);
    w.major_step = x_major ? along_x : along_y;
    w.minor_step = x_major ? along_y : along_x;
    draw_walk<narrow>(w, x_major, step_x, colour);
    return length;
}
