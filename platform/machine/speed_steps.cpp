#include "speed_steps.h"

#include <cmath>
#include <cstdio>

#include "settings.h"

// Steps of the square root of two about the watched default: two steps
// double the speed, a step down undoes a step up, and the first step from
// the default is a whole one. From the default / 128 (about 2000 pixels a
// second) to the default * 256 (64 M).
static_assert(default_speed_step == 14 && speed_step_count == 31);

int64_t speed_of_step(int index)
{
    return std::llround(double(default_window_speed) *
                        std::pow(2.0, (index - default_speed_step) / 2.0));
}

int64_t speed_step_up(int64_t speed)
{
    if (speed == 0)
        return 0;
    for (int i = 0; i < speed_step_count; ++i)
        if (speed_of_step(i) > speed)
            return speed_of_step(i);
    return 0;
}

int64_t speed_step_down(int64_t speed)
{
    if (speed == 0)
        return speed_of_step(speed_step_count - 1);
    for (int i = speed_step_count - 1; i >= 0; --i)
        if (speed_of_step(i) < speed)
            return speed_of_step(i);
    return speed_of_step(0);
}

// speed in tenths of unit, to the nearest.
static long long tenths(int64_t speed, int64_t unit)
{
    return static_cast<long long>((speed * 10 + unit / 2) / unit);
}

// Rounded to the nearest, to a tenth below ten thousand and ten million,
// and in the larger unit once it rounds up to it (999600 is "1.0 M", not
// "1000 k"): the slowest step, 1953, reads "2.0 k".
std::string speed_text(int64_t speed)
{
    char text[48];
    if (speed == 0)
        return "max";
    // Tenths counted in whole numbers: no floating-point formatting to
    // carry (the browser edition's code is smaller without it).
    if (speed >= 999500)
        std::snprintf(text, sizeof text, "%lld.%lld M pixels/s", tenths(speed, 1000000) / 10,
                      tenths(speed, 1000000) % 10);
    else if (speed >= 9950)
        std::snprintf(text, sizeof text, "%lld k pixels/s",
                      static_cast<long long>(std::llround(double(speed) / 1e3)));
    else if (speed >= 1000)
        std::snprintf(text, sizeof text, "%lld.%lld k pixels/s", tenths(speed, 1000) / 10,
                      tenths(speed, 1000) % 10);
    else
        std::snprintf(text, sizeof text, "%lld pixels/s", static_cast<long long>(speed));
    return text;
}
