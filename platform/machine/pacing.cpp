#include "pacing.h"

#include "displays/displays.h"
#include "host/host.h"
#include "settings.h"

static int64_t origin_us = 0;
static int64_t drawn = 0;
static int32_t pending = 0;
static int32_t pixels_per_check = 8192;
static int64_t last_picture_us = -1000000;
constexpr int64_t picture_gap_us = 1000000 / 3;

// Pixels between two looks at the clock: a frame's worth where the
// picture is shown (drawn sooner, it would show no sooner), else about
// 4 ms of drawing; at full speed a batch of about 30 microseconds, well
// inside the millisecond at which keys are looked at, yet few enough looks
// that the clock (slow on some virtual machines) costs nothing to speak of.
static int32_t check_every()
{
    if (settings.speed == 0)
        return 65536;
    int64_t period_us = display().frame_us();
    if (period_us < 4000)
        period_us = 4000;
    int64_t pixels = settings.speed * period_us / 1000000;
    return int32_t(pixels < 64 ? 64 : pixels > 1000000 ? 1000000 : pixels);
}

void pacing_restart()
{
    pixels_per_check = check_every();
    origin_us = monotonic_us();
    drawn = 0;
    pending = 0;
}

bool pacing_count(int32_t count)
{
    pending += count;
    if (pending < pixels_per_check)
        return false;
    drawn += pending;
    pending = 0;
    return true;
}

int64_t pacing_due_us(int64_t now_us)
{
    if (settings.speed == 0)
        return -1;
    int64_t target = origin_us + drawn * 1000000 / settings.speed;
    if (target < now_us - 100000) {
        pacing_restart();
        return -1;
    }
    return target > now_us + 500 ? target : -1;
}

int64_t next_picture_due_us()
{
    if (display().frame_us() <= 0)
        return -1;  // shown to no one
    int64_t until = last_picture_us + picture_gap_us;
    return monotonic_us() < until ? until : -1;
}

void picture_begun(int64_t now_us)
{
    last_picture_us = now_us;
}
