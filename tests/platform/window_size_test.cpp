// The window's first size for a desktop's work area, frame and scale.
#include <gtest/gtest.h>

#include <ostream>

#include "displays/window/window_size.h"

namespace {

struct size_case {
    int area_w, area_h;
    bool frame_told;
    frame_extents frame;  // the window manager's, where told
    double scale;
    int width, height;
};

void PrintTo(const size_case& c, std::ostream* out)
{
    *out << c.area_w << "x" << c.area_h << " at scale " << c.scale;
    if (c.frame_told)
        *out << ", frame " << c.frame.left << " " << c.frame.right << " " << c.frame.top << " "
             << c.frame.bottom;
}

struct WindowSize : ::testing::TestWithParam<size_case> {};

TEST_P(WindowSize, OpensAtTheLargestWholeScaleThatFits)
{
    const size_case c = GetParam();
    int width = 0, height = 0;
    fitting_window_size(c.area_w, c.area_h, c.frame_told ? &c.frame : nullptr, c.scale, width,
                        height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

constexpr frame_extents none = {0, 0, 0, 0};

const size_case cases[] = {
    // 1920x1080 less a panel, 1680x1050 and 1200-line desktops: twice the
    // screen, title bar and all.
    size_case{1920, 1053, false, none, 1, 1280, 960},
    size_case{1920, 1040, false, none, 1, 1280, 960},
    size_case{1680, 1050, false, none, 1, 1280, 960},
    size_case{1680, 1010, false, none, 1, 1280, 960},
    size_case{1920, 1200, false, none, 1, 1280, 960},
    size_case{1280, 1024, false, none, 1, 1280, 960},
    // The title bar counts: the height it needs exactly, and a pixel less.
    size_case{1280, 1000, false, none, 1, 1280, 960},
    size_case{1280, 999, false, none, 1, 640, 480},
    // Too low for twice the screen: the screen itself, not 1.5 times it.
    size_case{1600, 900, false, none, 1, 640, 480},
    size_case{1600, 873, false, none, 1, 640, 480},
    size_case{1366, 768, false, none, 1, 640, 480},
    size_case{800, 600, false, none, 1, 640, 480},
    // Three and four times where there is room.
    size_case{2560, 1440, false, none, 1, 1280, 960},
    size_case{2560, 1600, false, none, 1, 1920, 1440},
    size_case{3840, 2160, false, none, 1, 2560, 1920},
    // A HiDPI desktop's title bar is as many times taller.
    size_case{3840, 2160, false, none, 2, 2560, 1920},
    size_case{3840, 1999, false, none, 1, 2560, 1920},
    size_case{3840, 1999, false, none, 2, 1920, 1440},
    size_case{1920, 1080, false, none, 1.5, 1280, 960},
    // The window manager's own frame, where it told, whatever the scale.
    size_case{1920, 1053, true, {0, 0, 100, 0}, 1, 640, 480},
    size_case{1920, 975, true, {0, 0, 10, 0}, 1, 1280, 960},
    size_case{1920, 1010, true, {0, 0, 37, 0}, 2, 1280, 960},
    size_case{1920, 1010, false, none, 2, 640, 480},
    size_case{1280, 1024, true, {5, 5, 30, 5}, 1, 640, 480},
    size_case{1280, 1024, true, none, 1, 1280, 960},
    // Smaller than the screen and its frame: the largest 4:3 size that
    // fits, down to half the screen.
    size_case{640, 480, false, none, 1, 584, 438},
    size_case{640, 480, true, none, 1, 640, 480},
    size_case{320, 200, false, none, 1, 320, 240},
    size_case{0, 0, false, none, 1, 320, 240},
};

INSTANTIATE_TEST_SUITE_P(WorkAreas, WindowSize, ::testing::ValuesIn(cases));

}  // namespace
