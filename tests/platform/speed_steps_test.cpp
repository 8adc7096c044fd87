/*
 * Pins how a speed in pixels per second is put into words and how the speed steps follow one
 * another. A table fixes the text at chosen speeds, and a walk down the steps turns the texts back
 * into numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "machine/settings.h"
#include "machine/speed_steps.h"

namespace {

struct text_case {
    int64_t speed;
    const char* text;
};

void PrintTo(const text_case& c, std::ostream* out)
{
    *out << c.speed;
}

class speed_text_of : public testing::TestWithParam<text_case> {};

TEST_P(speed_text_of, reads_the_speed_rounded_to_the_nearest)
{
    EXPECT_EQ(speed_text(GetParam().speed), GetParam().text);
}

// The rows straddle each change of form: 9949 keeps a decimal as 9.9 k, 9950 rounds to 10 k
// without one, and 999500 would round to 1000 k, so it becomes 1.0 M.
INSTANTIATE_TEST_SUITE_P(
    table, speed_text_of,
    testing::Values(text_case{0, "max"}, text_case{1, "1 pixels/s"}, text_case{999, "999 pixels/s"},
                    text_case{1000, "1.0 k pixels/s"}, text_case{1953, "2.0 k pixels/s"},
                    text_case{2762, "2.8 k pixels/s"}, text_case{9949, "9.9 k pixels/s"},
                    text_case{9950, "10 k pixels/s"}, text_case{62500, "63 k pixels/s"},
                    text_case{176777, "177 k pixels/s"}, text_case{250000, "250 k pixels/s"},
                    text_case{999499, "999 k pixels/s"}, text_case{999500, "1.0 M pixels/s"},
                    text_case{1414214, "1.4 M pixels/s"}, text_case{64000000, "64.0 M pixels/s"}));

// Every step, read back, is within a twentieth of itself: no step's text
// is cut off by a whole unit.
TEST(speed_steps, every_step_reads_within_five_percent_of_itself)
{
    for (int64_t speed = speed_step_down(0); speed > speed_step_down(speed);
         speed = speed_step_down(speed)) {
        std::string text = speed_text(speed);
        // Reading stops at the space, so 2762 comes back as 2.8 and needs its unit: 2800, within
        // the 138 allowed.
        double number = std::stod(text);
        double unit = text.find(" M ") != std::string::npos   ? 1e6
                      : text.find(" k ") != std::string::npos ? 1e3
                                                              : 1;
        EXPECT_NEAR(number * unit, double(speed), double(speed) / 20) << text;
    }
}

TEST(speed_steps, the_watched_default_is_a_step)
{
    // Down and up again returns only to a speed that is itself a step.
    EXPECT_EQ(speed_step_up(speed_step_down(default_window_speed)), default_window_speed);
}

}  // namespace
