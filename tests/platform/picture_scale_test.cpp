#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "displays/terminal/picture_scale.h"
#include "screen/raster.h"

namespace {

constexpr int W = 640;

struct line_case {
    const char* name;
    int height;  // of the screen: 480 or 350
    int x0, y0, x1, y1;
    int to_w, to_h;  // the reduced picture
};

void PrintTo(const line_case& c, std::ostream* out)
{
    *out << c.name << " on 640x" << c.height << " to " << c.to_w << "x" << c.to_h;
}

class one_pixel_line : public testing::TestWithParam<line_case> {};

// Along its longer span every step of the reduced picture still shows the
// line: no part of it is averaged away into the background.
TEST_P(one_pixel_line, survives_the_reduction_everywhere)
{
    const line_case& c = GetParam();
    std::vector<uint8_t> screen(size_t(W) * size_t(c.height), 0);
    raster_line(screen.data(), W, int16_t(c.height), int16_t(c.x0), int16_t(c.y0), int16_t(c.x1),
                int16_t(c.y1), 9);
    std::vector<uint8_t> small(size_t(c.to_w) * size_t(c.to_h), 99);
    bool background[16] = {true};
    scale_picture(screen.data(), W, c.height, small.data(), c.to_w, c.to_h, background);
    bool across = std::abs(c.x1 - c.x0) >= std::abs(c.y1 - c.y0);
    int first = across ? std::min(c.x0, c.x1) * c.to_w / W
                       : std::min(c.y0, c.y1) * c.to_h / c.height;
    int last = across ? std::max(c.x0, c.x1) * c.to_w / W
                      : std::max(c.y0, c.y1) * c.to_h / c.height;
    for (int step = first; step <= last; ++step) {
        bool seen = false;
        int other = across ? c.to_h : c.to_w;
        for (int i = 0; i < other; ++i) {
            int x = across ? step : i, y = across ? i : step;
            seen = seen || small[size_t(y) * size_t(c.to_w) + size_t(x)] == 9;
        }
        EXPECT_TRUE(seen) << "missing at " << step;
    }
    for (uint8_t p : small)
        EXPECT_TRUE(p == 0 || p == 9) << int(p);
}

INSTANTIATE_TEST_SUITE_P(lines, one_pixel_line,
                         testing::Values(
                             // Quarters of an 80x25 terminal, halves of it, 200x60, a sixel image.
                             line_case{"across", 480, 0, 241, 639, 241, 134, 50},
                             line_case{"down", 480, 321, 0, 321, 479, 134, 50},
                             line_case{"diagonal", 480, 0, 0, 639, 479, 134, 50},
                             line_case{"shallow", 480, 0, 300, 639, 340, 67, 50},
                             line_case{"top_edge", 480, 0, 0, 639, 0, 67, 50},
                             line_case{"right_edge", 480, 639, 0, 639, 479, 320, 120},
                             line_case{"steep", 350, 100, 0, 160, 349, 134, 50},
                             line_case{"ega_across", 350, 0, 174, 639, 174, 533, 400},
                             line_case{"sixel", 480, 0, 100, 639, 101, 533, 400}));

TEST(scale_picture, keeps_the_background_where_a_box_holds_nothing_else)
{
    std::vector<uint8_t> screen(size_t(W) * 480, 0);
    std::vector<uint8_t> small(134 * 50, 99);
    bool background[16] = {true};
    scale_picture(screen.data(), W, 480, small.data(), 134, 50, background);
    for (uint8_t p : small)
        ASSERT_EQ(p, 0);
}

// An entry that shows as the background colour does not hide a line that
// shows, however many of its pixels a box holds.
TEST(scale_picture, passes_over_entries_that_look_like_the_background)
{
    std::vector<uint8_t> screen(size_t(W) * 480, 5);
    raster_line(screen.data(), W, 480, 0, 200, 639, 200, 3);
    std::vector<uint8_t> small(67 * 50, 99);
    bool background[16] = {true, false, false, false, false, true};
    scale_picture(screen.data(), W, 480, small.data(), 67, 50, background);
    int row = 200 * 50 / 480;
    for (int x = 0; x < 67; ++x)
        EXPECT_EQ(small[size_t(row) * 67 + size_t(x)], 3) << x;
}

// A box holding several line colours takes the most frequent of them, the
// one of the lower index on a tie, in boxes of every size.
struct mix_case {
    int to_w, to_h;                 // boxes of 640 / to_w by 480 / to_h screen pixels
    int first_colour, first_count;  // that many pixels of the top left box, row by row,
    int then_colour, then_count;    // then these; the rest background
    int expected;
};

TEST(scale_picture, a_box_of_several_lines_takes_the_most_frequent)
{
    const mix_case cases[] = {
        {640, 240, 4, 1, 6, 1, 4},    {640, 240, 0, 1, 7, 1, 7},     {64, 48, 3, 30, 12, 40, 12},
        {64, 48, 3, 40, 12, 40, 3},   {64, 48, 12, 41, 3, 40, 12},   {32, 24, 9, 150, 2, 250, 2},
        {32, 24, 9, 200, 2, 200, 2},  {32, 24, 15, 254, 8, 146, 15}, {1, 1, 5, 1000, 11, 999, 5},
        {1, 1, 11, 1000, 5, 1000, 5},
    };
    for (const mix_case& c : cases) {
        std::vector<uint8_t> screen(size_t(W) * 480, 0);
        int box_w = W / c.to_w;
        for (int i = 0; i < c.first_count + c.then_count; ++i)
            screen[size_t(i / box_w) * W + size_t(i % box_w)] = uint8_t(
                i < c.first_count ? c.first_colour : c.then_colour);
        std::vector<uint8_t> small(size_t(c.to_w) * size_t(c.to_h), 99);
        bool background[16] = {true};
        scale_picture(screen.data(), W, 480, small.data(), c.to_w, c.to_h, background);
        EXPECT_EQ(small[0], c.expected)
            << c.to_w << "x" << c.to_h << " " << c.first_colour << "x" << c.first_count << " "
            << c.then_colour << "x" << c.then_count;
    }
}

// Growing repeats pixels: every screen pixel shows, none invented.
TEST(scale_picture, grows_by_repeating_pixels)
{
    std::vector<uint8_t> screen(size_t(W) * 350);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = uint8_t(i * 7 % 16);
    std::vector<uint8_t> big(1280 * 960);
    bool background[16] = {true};
    scale_picture(screen.data(), W, 350, big.data(), 1280, 960, background);
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(big[size_t(y) * 1280 + size_t(x)],
                      screen[size_t(y * 350 / 960) * W + size_t(x / 2)])
                << x << "," << y;
}

}  // namespace
