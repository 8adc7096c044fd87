/*
 * Gives the local time of day in hundredths of a second, or the settings' fixed value, and derives
 * the other two readings from it.
 */
#include "clock.h"

#include <sys/time.h>
#include <time.h>

#include "settings.h"
#include "time_of_day.h"

int32_t hundredths_since_midnight()
{
    if (settings.clock_fixed)
        return settings.clock_hundredths;
    timeval now;
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    tm local;
    localtime_r(&seconds, &local);
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
           int32_t(now.tv_usec / 10000);
}

int16_t time_millis()
{
    // 1234567 hundredths leave 67, so 670: the result moves in tens.
    return int16_t(hundredths_since_midnight() % 100 * 10);
}

float seconds_since_midnight()
{
    return float(double(hundredths_since_midnight()) / 100.0);
}
