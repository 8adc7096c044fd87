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

// The scaling worked out the plain way, pixel by pixel, as the reference
// for the scaler's own tables and shortcuts: a window pixel's centre in
// the source repeated the largest whole number of times that fits, its two
// nearest repeated pixels each way, and their source pixels mixed channel
// by channel, across and then down.
struct plain_tap {
    int first, second, weight;  // the second taking weight of 256
};

plain_tap plain_taps(int source, int window, int o)
{
    int64_t k = window >= source ? window / source : 1;
    int64_t repeated = source * k;
    int64_t span = 2 * int64_t(window);
    int64_t at = (2 * o + 1) * repeated - window;
    int64_t first = at < 0 ? 0 : at / span;
    int64_t part = at < 0 ? 0 : at % span;
    int64_t second = first + 1 < repeated ? first + 1 : repeated - 1;
    plain_tap t = {int(first / k), int(second / k), 0};
    if (t.first != t.second)
        t.weight = int((part * 256 + span / 2) / span);
    if (t.weight >= 256)
        t = {t.second, t.second, 0};
    return t;
}

uint32_t plain_mix(uint32_t a, uint32_t b, int weight)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t channel = (((a >> shift) & 255) * uint32_t(256 - weight) +
                            ((b >> shift) & 255) * uint32_t(weight)) >>
                           8;
        mixed |= channel << shift;
    }
    return mixed;
}

std::vector<uint32_t> plain_scaled(const std::vector<uint32_t>& source, const scale_case& c)
{
    std::vector<uint32_t> window(size_t(c.window_w) * size_t(c.window_h), 0);
    pixel_rect r = scale_picture_rect();
    for (int y = 0; y < r.h; ++y) {
        plain_tap down = plain_taps(c.source_h, r.h, y);
        const uint32_t* upper = &source[size_t(down.first * c.source_w)];
        const uint32_t* lower = &source[size_t(down.second * c.source_w)];
        for (int x = 0; x < r.w; ++x) {
            plain_tap across = plain_taps(c.source_w, r.w, x);
            uint32_t top = plain_mix(upper[across.first], upper[across.second], across.weight);
            uint32_t bottom = plain_mix(lower[across.first], lower[across.second], across.weight);
            window[size_t((r.y + y) * c.window_w + r.x + x)] = plain_mix(top, bottom, down.weight);
        }
    }
    return window;
}

// The scaler gives the plainly worked-out pixels, every channel of them.
TEST_P(SharpScale, GivesThePlainWorkingOut)
{
    const scale_case c = GetParam();
    scale_layout(c.source_w, c.source_h, c.window_w, c.window_h);
    std::mt19937 random(5);
    std::vector<uint32_t> source(size_t(c.source_w) * size_t(c.source_h));
    for (uint32_t& p : source)
        p = uint32_t(random());
    // Runs of one colour as well, as a screen of line art has.
    for (size_t i = 0; i < source.size(); i += 1 + random() % 9)
        source[i] = source[i / 2];
    EXPECT_EQ(scaled_whole(source, c), plain_scaled(source, c));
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
                      scale_case{640, 480, 333, 250}, scale_case{640, 480, 1600, 1200},
                      scale_case{640, 480, 1920, 1440}, scale_case{640, 480, 641, 481},
                      scale_case{640, 480, 1279, 959}, scale_case{640, 350, 1366, 768},
                      scale_case{720, 400, 1000, 750}, scale_case{640, 480, 640, 480}));

}  // namespace
