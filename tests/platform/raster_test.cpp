/*
 * Checks the line rasterizer on small grids, where the expected pixels can be reasoned out, and
 * then against old_raster_line on large ones. The small tests draw into a zeroed grid and count or
 * compare the pixels that are set. The comparisons draw the same pseudo-random lines with both
 * functions into two buffers that start equal, and demand equal lengths and equal pixels. Since
 * lines pile up in the same buffers, a stray pixel stays to be found by a later comparison unless
 * both overwrite it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <sstream>

#include <cstring>
#include <vector>

#include "old_raster.h"
#include "screen/raster.h"

namespace {

// Small enough to scan whole after each line, with differing sides so that a mix-up of x and y
// would show.
constexpr int16_t W = 40, H = 30;

// Zero means untouched, so lines must be drawn in a colour other than zero for count to see them.
struct grid {
    uint8_t pixels[H][W];
    grid() { std::memset(pixels, 0, sizeof pixels); }
    // Passes on the length that raster_line returns. The casts mean that coordinates must fit in
    // 16 bits.
    int32_t line(int x0, int y0, int x1, int y1, uint8_t colour = 1)
    {
        return raster_line(&pixels[0][0], W, H, int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1),
                           colour);
    }
    int count() const
    {
        int n = 0;
        for (auto& row : pixels)
            for (uint8_t p : row)
                n += p != 0;
        return n;
    }
};

struct line_case {
    int x0, y0, x1, y1;
};

void PrintTo(const line_case& c, std::ostream* out)
{
    *out << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")";
}

class any_line : public testing::TestWithParam<line_case> {};

// The major direction is the one with the larger span, and each step along it sets one pixel. From
// (3,4) to (30,9) the spans are 27 and 5, so 28 pixels are set; a single point has span 0 and sets
// one.
TEST_P(any_line, sets_both_ends_and_one_pixel_per_major_step)
{
    const line_case& c = GetParam();
    grid g;
    int32_t length = g.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(g.pixels[c.y0][c.x0], 1);
    EXPECT_EQ(g.pixels[c.y1][c.x1], 1);
    int span = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(length, span + 1);
    EXPECT_EQ(g.count(), span + 1);
}

// Lines drawn the other way round, or mirrored, are the mirror images.
TEST_P(any_line, mirror_image_sets_the_mirror_pixels)
{
    const line_case& c = GetParam();
    grid plain, across, upside;
    plain.line(c.x0, c.y0, c.x1, c.y1);
    // Column x mirrors to W - 1 - x, so 3 becomes 36. Where a line passes exactly halfway between
    // two pixels, a rounding that always favoured one side would fail here.
    across.line(W - 1 - c.x0, c.y0, W - 1 - c.x1, c.y1);
    upside.line(c.x0, H - 1 - c.y0, c.x1, H - 1 - c.y1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            ASSERT_EQ(plain.pixels[y][x], across.pixels[y][W - 1 - x]) << x << "," << y;
            ASSERT_EQ(plain.pixels[y][x], upside.pixels[H - 1 - y][x]) << x << "," << y;
        }
}

// Two of the lines come again with their ends swapped. (2,3)-(8,6) and (1,1)-(5,3) fall one row in
// two columns, so every odd step lands on a half and tests the rounding.
INSTANTIATE_TEST_SUITE_P(directions, any_line,
                         testing::Values(line_case{3, 4, 30, 9}, line_case{30, 9, 3, 4},
                                         line_case{5, 2, 9, 27}, line_case{9, 27, 5, 2},
                                         line_case{0, 0, 39, 29}, line_case{39, 0, 0, 29},
                                         line_case{10, 10, 20, 10}, line_case{10, 5, 10, 25},
                                         line_case{7, 7, 7, 7}, line_case{2, 3, 8, 6},
                                         line_case{1, 1, 5, 3}));

TEST(raster, a_line_is_connected_and_stays_within_its_box)
{
    grid g;
    g.line(2, 3, 31, 14);
    int previous = -1;
    // The line is wider than it is high, 29 against 11, so each column from end to end must hold
    // exactly one pixel.
    for (int x = 2; x <= 31; ++x) {
        int found = -1;
        for (int y = 0; y < H; ++y)
            if (g.pixels[y][x]) {
                EXPECT_EQ(found, -1) << "one pixel per column";
                found = y;
            }
        ASSERT_GE(found, 3);
        ASSERT_LE(found, 14);
        // The first column has no neighbour to its left to compare with.
        if (previous >= 0) {
            EXPECT_LE(found - previous, 1);
        }
        previous = found;
    }
}

TEST(raster, overwrites_earlier_pixels)
{
    grid g;
    g.line(0, 5, 39, 5, 3);
    g.line(10, 0, 10, 29, 7);
    EXPECT_EQ(g.pixels[5][10], 7);
    EXPECT_EQ(g.pixels[5][11], 3);
}

TEST(raster, clips_to_the_grid)
{
    grid g;
    int32_t length = g.line(-10, 5, 50, 5);
    // The length counts the steps off the grid too: from -10 to 50 is 61, though only the 40
    // columns of the grid are set.
    EXPECT_EQ(length, 61);
    EXPECT_EQ(g.count(), W) << "only the pixels on the grid";
    grid h;
    // One line lies beyond the top left corner, the other shares rows with the grid but lies
    // wholly to its right.
    h.line(-100, -100, -5, -5);
    h.line(300, 10, 500, 20);
    EXPECT_EQ(h.count(), 0);
    grid d;
    d.line(-5, -5, 5, 5);
    // Of the 11 points on this diagonal, those from (0,0) to (5,5) are on the grid.
    EXPECT_EQ(d.count(), 6);
    EXPECT_EQ(d.pixels[0][0], 1);
    EXPECT_EQ(d.pixels[5][5], 1);
}

// ---- the same pixels as the old rasterizer, on the program's screens ----

struct screen_case {
    int16_t height;
};

void PrintTo(const screen_case& c, std::ostream* out)
{
    *out << "640x" << c.height;
}

// A helper with the height added, called by hand; googletest itself calls only the form with two
// arguments.
void PrintTo(const line_case& c, int height, std::ostream* out)
{
    PrintTo(c, out);
    *out << " on 640x" << height;
}

// Lines of every kind the drawing meets, and some it never does, from a
// fixed start value: mt19937's sequence is the same everywhere.
class random_lines {
public:
    // Only the height varies; the width is fixed at 640 in next.
    explicit random_lines(int height) : height_(height) {}

    // The kinds of line, by their share of 64.
    enum kind { on_screen, around, short_one, point, tie, axis, beside, long_one, extreme, kinds };

    // Walks the shares, taking each from pick until the rest falls within one. They must add up to
    // 64, the number of values pick can have. A pick of 30 loses 12, then 16, and the 2 left is
    // below 10, which gives short_one.
    kind next_kind()
    {
        static constexpr int shares[kinds] = {12, 16, 10, 2, 10, 6, 6, 1, 1};
        int pick = between(0, 63);
        int k = 0;
        while (pick >= shares[k] && k < kinds - 1)
            pick -= shares[k++];
        return kind(k);
    }

    // All coordinates made here fit in 16 bits, so the callers' casts lose nothing. The values in
    // a braced list are evaluated from left to right, so the draws go to x0, y0, x1 and y1 in that
    // order.
    line_case next(kind k)
    {
        int w = 640, h = height_;
        switch (k) {
        case on_screen:
            return {between(0, w - 1), between(0, h - 1), between(0, w - 1), between(0, h - 1)};
        case around:  // partly or wholly off, across edges and corners
            return {between(-400, w + 400), between(-400, h + 400), between(-400, w + 400),
                    between(-400, h + 400)};
        case short_one: {  // points and short steps, often at an edge
            int x = between(-4, w + 3), y = between(-4, h + 3);
            return {x, y, x + between(-6, 6), y + between(-6, 6)};
        }
        case point: {  // on the screen, at its edge or just off it
            int x = between(-2, w + 1), y = between(-2, h + 1);
            return {x, y, x, y};
        }
        case tie: {  // spans in whole ratios: the halves to round
            // With minor 10 and a ratio of 4, major is 40 and the line is exactly half a pixel off
            // at step 2. The extra 0 or 1 makes 41 as well, a near miss of the tie.
            int minor = between(0, 60), major = minor * between(1, 10) + between(0, 1);
            bool x_major = between(0, 1) == 1;
            int dx = (x_major ? major : minor) * sign(), dy = (x_major ? minor : major) * sign();
            int x = between(-50, w + 50), y = between(-50, h + 50);
            return {x, y, x + dx, y + dy};
        }
        case axis: {  // straight across, down or at 45 degrees
            int x = between(-100, w + 100), y = between(-100, h + 100), n = between(0, 900);
            int way = between(0, 2);
            // Way 0 is horizontal, 1 vertical and 2 diagonal, where the two signs are drawn
            // separately so that all four diagonals occur.
            int dx = way == 1 ? 0 : n * sign(), dy = way == 0 ? 0 : n * sign();
            return {x, y, x + dx, y + dy};
        }
        case beside: {  // wholly beyond one edge
            line_case c{between(-400, w + 400), between(-400, h + 400), between(-400, w + 400),
                        between(-400, h + 400)};
            int edge = between(0, 3);
            // Edges 0 and 1 are left and right, 2 and 3 top and bottom. Both ends get a new
            // coordinate beyond the same edge, so the line cannot cross the screen: for edge 1
            // both x values are from 640 to 1040.
            int& a = edge < 2 ? c.x0 : c.y0;
            int& b = edge < 2 ? c.x1 : c.y1;
            int size = edge < 2 ? w : h;
            a = edge % 2 ? between(size, size + 400) : between(-400, -1);
            b = edge % 2 ? between(size, size + 400) : between(-400, -1);
            return c;
        }
        case long_one:  // from the screen to anywhere
            return {between(0, w - 1), between(0, h - 1), between(-32768, 32767),
                    between(-32768, 32767)};
        default:  // anywhere to anywhere
            return {between(-32768, 32767), between(-32768, 32767), between(-32768, 32767),
                    between(-32768, 32767)};
        }
    }

private:
    // Both bounds are included. The standard leaves the method of uniform_int_distribution open,
    // so using that here would make the draws depend on the library.
    int between(int low, int high) { return low + int(generator_() % uint32_t(high - low + 1)); }
    int sign() { return between(0, 1) ? 1 : -1; }

    std::mt19937 generator_{20240517};
    int height_;
};

class same_as_old : public testing::TestWithParam<screen_case> {};

// Both draw every line onto screens that were the same before it; the
// rows it may touch are compared after each line, the whole screens every
// few lines, for pixels set astray.
TEST_P(same_as_old, sets_the_same_pixels_and_gives_the_same_length)
{
    const int16_t width = 640, height = GetParam().height;
    const size_t size = size_t(width) * size_t(height);
    std::vector<uint8_t> now(size, 0), old(size, 0);
    random_lines lines(height);
    constexpr int count = 150000;
    // Indexed by the sum of two truth values, 0 to 2.
    int ends_on[3] = {};  // lines by how many of their ends are on the screen
    for (int i = 0; i < count; ++i) {
        line_case c = lines.next(lines.next_kind());
        auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
        ++ends_on[on(c.x0, c.y0) + on(c.x1, c.y1)];
        // Runs from 1 to 255 and round again, never 0, the colour of the empty screen. Successive
        // lines differ, so one drawn over another still shows.
        uint8_t colour = uint8_t(1 + i % 255);
        int32_t length = raster_line(now.data(), width, height, int16_t(c.x0), int16_t(c.y0),
                                     int16_t(c.x1), int16_t(c.y1), colour);
        int32_t old_length = old_raster_line(old.data(), width, height, int16_t(c.x0),
                                             int16_t(c.y0), int16_t(c.x1), int16_t(c.y1), colour);
        // Called only when a check fails, which spares building the text for each of the 150000
        // lines.
        auto where = [&] {
            std::ostringstream text;
            PrintTo(c, height, &text);
            return text.str();
        };
        ASSERT_EQ(length, old_length) << where();
        bool whole = i % 16 == 15 || i == count - 1;
        // The rows between the two ends, cut to the screen. A line wholly above it, say from -50
        // to -10, gives top 0 and bottom -10 and is skipped; pixels it set by mistake are left for
        // the next whole comparison.
        int top = whole ? 0 : std::max(0, std::min(c.y0, c.y1));
        int bottom = whole ? height - 1 : std::min(height - 1, std::max(c.y0, c.y1));
        if (top > bottom)
            continue;
        size_t from = size_t(top) * size_t(width), to = size_t(bottom + 1) * size_t(width);
        if (std::memcmp(&now[from], &old[from], to - from) != 0) {
            size_t at = from;
            // Needs no bound, since memcmp has just found a difference in this range.
            while (now[at] == old[at])
                ++at;
            FAIL() << where() << (whole ? " or one of the 15 before it" : "") << ": pixel "
                   << at % size_t(width) << "," << at / size_t(width) << " is " << int(now[at])
                   << ", was " << int(old[at]);
        }
    }
    // Guards the mix of lines: a change to the shares or ranges that left one of these groups thin
    // would weaken the comparison without failing it.
    EXPECT_GT(ends_on[0], count / 5) << "lines with neither end on the screen";
    EXPECT_GT(ends_on[1], count / 10) << "lines with one end on the screen";
    EXPECT_GT(ends_on[2], count / 5) << "lines with both ends on the screen";
}

INSTANTIATE_TEST_SUITE_P(screens, same_as_old, testing::Values(screen_case{480}, screen_case{350}));

// A grid larger than any screen of the PC: lines wholly on it with spans
// past a thousand, which are drawn with the sums of clipped lines, set the
// same pixels as before.
TEST(same_as_old_on_a_large_grid, lines_wholly_on_it)
{
    const int16_t width = 2600, height = 1400;
    const size_t size = size_t(width) * size_t(height);
    std::vector<uint8_t> now(size, 0), old(size, 0);
    std::mt19937 generator(20240518);
    auto between = [&](int low, int high) {
        return low + int(generator() % uint32_t(high - low + 1));
    };
    for (int i = 0; i < 4000; ++i) {
        line_case c{between(0, width - 1), between(0, height - 1), between(0, width - 1),
                    between(0, height - 1)};
        uint8_t colour = uint8_t(1 + i % 255);
        int32_t length = raster_line(now.data(), width, height, int16_t(c.x0), int16_t(c.y0),
                                     int16_t(c.x1), int16_t(c.y1), colour);
        int32_t old_length = old_raster_line(old.data(), width, height, int16_t(c.x0),
                                             int16_t(c.y0), int16_t(c.x1), int16_t(c.y1), colour);
        std::ostringstream where;
        PrintTo(c, &where);
        ASSERT_EQ(length, old_length) << where.str();
        // Each grid has 3640000 bytes, so they are compared only after every sixteenth line.
        if (i % 16 == 15) {
            ASSERT_TRUE(now == old) << where.str() << " or one of the 15 before it";
        }
    }
    EXPECT_TRUE(now == old);
}

}  // namespace
