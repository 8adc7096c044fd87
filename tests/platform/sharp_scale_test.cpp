#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "screen/sharp_scale.h"

namespace {

struct scale_case {
    int source_w, source_h, window_w, window_h;
};

void PrintTo(const scale_case& c, std::ostream* out)
{
    *out << c.source_w << "x" << c.source_h << " in " << c.window_w << "x" << c.window_h;
}

struct SharpScale : ::testing::TestWithParam<scale_case> {};

std::vector<uint32_t> scaled_whole(const std::vector<uint32_t>& source, const scale_case& c)
{
    std::vector<uint32_t> window(size_t(c.window_w) * size_t(c.window_h), 0);
    scale_part(source.data(), c.source_w, {0, 0, c.source_w, c.source_h}, window.data(),
               c.window_w);
    return window;
}

// A frame made of changed parts only is the frame made whole: the parts
// reach every window pixel their source pixels decide, at every scale.
TEST_P(SharpScale, ChangedPartsGiveTheWholeFrame)
{
    const scale_case c = GetParam();
    scale_layout(c.source_w, c.source_h, c.window_w, c.window_h);
    std::mt19937 random(11);
    std::vector<uint32_t> source(size_t(c.source_w) * size_t(c.source_h));
    for (uint32_t& p : source)
        p = random() & 0xFFFFFFu;
    std::vector<uint32_t> window = scaled_whole(source, c);
    for (int round = 0; round < 40; ++round) {
        pixel_rect part;
        part.w = 1 + int(random() % 48);
        part.h = 1 + int(random() % 48);
        part.x = int(random() % uint32_t(c.source_w - part.w + 1));
        part.y = int(random() % uint32_t(c.source_h - part.h + 1));
        for (int y = part.y; y < part.y + part.h; ++y)
            for (int x = part.x; x < part.x + part.w; ++x)
                source[size_t(y * c.source_w + x)] = random() & 0xFFFFFFu;
        scale_part(source.data(), c.source_w, part, window.data(), c.window_w);
        ASSERT_EQ(window, scaled_whole(source, c)) << "after part " << round;
    }
}

// The picture is 4:3 and centred, and a whole-number scale repeats each
// source pixel exactly that many times.
TEST_P(SharpScale, PictureIsCentredAtFourToThree)
{
    const scale_case c = GetParam();
    scale_layout(c.source_w, c.source_h, c.window_w, c.window_h);
    pixel_rect r = scale_picture_rect();
    EXPECT_TRUE(r.w == c.window_w || r.h == c.window_h);
    EXPECT_NEAR(double(r.w) / r.h, 4.0 / 3.0, 2.0 / r.h);
    EXPECT_LE(std::abs((c.window_w - r.w) - 2 * r.x), 1);
    EXPECT_LE(std::abs((c.window_h - r.h) - 2 * r.y), 1);
    pixel_rect one = scale_reach({5, 7, 1, 1});
    if (r.w % c.source_w == 0) {
        EXPECT_EQ(one.w, r.w / c.source_w);
    }
    if (r.h % c.source_h == 0) {
        EXPECT_EQ(one.h, r.h / c.source_h);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SharpScale,
    ::testing::Values(scale_case{640, 480, 1280, 960}, scale_case{640, 350, 1280, 960},
                      scale_case{640, 480, 960, 720}, scale_case{640, 480, 1000, 400},
                      scale_case{640, 350, 700, 900}, scale_case{720, 400, 1920, 1080},
                      scale_case{640, 480, 333, 250}));

}  // namespace
