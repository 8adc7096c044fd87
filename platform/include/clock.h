// Time of day of the virtual PC (local time, or PRISMO_CLOCK when fixed).
#pragma once
#include <cstdint>

// Milliseconds of the time of day: 0..990 in steps of 10, as the DOS clock
// counts hundredths of a second.
int16_t time_millis();

// The time of day in seconds since midnight, to 1/100 second.
float seconds_since_midnight();
