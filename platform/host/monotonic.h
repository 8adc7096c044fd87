// Time that only goes forward, for pacing and waits.
#pragma once
#include <cstdint>
#include <ctime>

inline int64_t monotonic_us()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
