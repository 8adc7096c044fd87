#include "speed_steps.h"

#include <cmath>
#include <cstdio>

// Steps of the square root of two: two steps double the speed, and a step
// down undoes a step up.
constexpr int step_count = 31;  // the fastest, 2000 * 2^15, about 65 M pixels a second

static int64_t step(int index)
{
    return std::llround(double(slowest_speed) * std::pow(2.0, index / 2.0));
}

int64_t speed_step_up(int64_t speed)
{
    if (speed == 0)
        return 0;
    for (int i = 0; i < step_count; ++i)
        if (step(i) > speed)
            return step(i);
    return 0;
}

int64_t speed_step_down(int64_t speed)
{
    if (speed == 0)
        return step(step_count - 1);
    for (int i = step_count - 1; i >= 0; --i)
        if (step(i) < speed)
            return step(i);
    return step(0);
}

std::string speed_text(int64_t speed)
{
    char text[48];
    if (speed == 0)
        return "max";
    if (speed >= 1000000)
        std::snprintf(text, sizeof text, "%.1f M pixels/s", double(speed) / 1e6);
    else if (speed >= 1000)
        std::snprintf(text, sizeof text, "%lld k pixels/s", static_cast<long long>(speed / 1000));
    else
        std::snprintf(text, sizeof text, "%lld pixels/s", static_cast<long long>(speed));
    return text;
}
