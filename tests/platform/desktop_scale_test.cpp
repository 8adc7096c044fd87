/*
 * Checks how desktop_scale_from turns the GDK_SCALE setting and the X resource text into the
 * window's scale, with one table of ordinary and absurd settings.
 */
#include <gtest/gtest.h>

#include "displays/window/window_size.h"

namespace {

struct scale_case {
    const char* gdk_scale;
    const char* resources;
    double scale;
};

// What a desktop may say, sensible or not: always a scale of 1 to 4 in
// quarters, so the window's frame and size stay within the desktop.
TEST(desktop_scale, is_one_to_four_in_quarters_whatever_the_desktop_says)
{
    // Without GDK_SCALE the scale is Xft.dpi divided by 96: 144 gives 1.5 and 120 gives 1.25. A
    // usable GDK_SCALE goes before the resources, as 2 does over 96 dpi, but 0 falls back on them,
    // so 192 dpi gives 2.
    const scale_case cases[] = {
        {nullptr, nullptr, 1},
        {nullptr, "Xft.dpi:\t96\n", 1},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\n", 2},
        {nullptr, "Xft.dpi:\t144", 1.5},
        {nullptr, "Xft.dpi:\t120\n", 1.25},
        {nullptr, "Xft.dpi:\t1e10\n", 4},
        {nullptr, "Xft.dpi:\t1e300\n", 4},
        {nullptr, "Xft.dpi:\t-1e300\n", 1},
        {nullptr, "Xft.dpi:\tnan\n", 1},
        {nullptr, "Xft.dpi:\tinf\n", 4},
        {nullptr, "Xft.dpi:\t-inf\n", 1},
        {nullptr, "Xft.dpi:\t9999999999999999999999\n", 4},
        {nullptr, "Xft.dpi:\t9E69\n", 4},
        {nullptr, "Xft.dpi:\n", 1},
        {"2", "Xft.dpi:\t96\n", 2},
        {"100", nullptr, 4},
        {"99999999999999999999999", nullptr, 4},
        {"0", "Xft.dpi:\t192\n", 2},
        {"-3", nullptr, 1},
        {"2x", nullptr, 1},
        {"", "Xft.dpi:\t288\n", 3},
    };
    // Quarters are exact in binary, so the doubles can be compared with plain equality.
    for (const scale_case& c : cases)
        EXPECT_EQ(desktop_scale_from(c.gdk_scale, c.resources), c.scale)
            << "GDK_SCALE " << (c.gdk_scale ? c.gdk_scale : "unset") << ", resources "
            << (c.resources ? c.resources : "none");
}

}  // namespace
