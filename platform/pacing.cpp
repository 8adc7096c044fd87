#include "pacing.h"

#include <ctime>

#include "key_sources.h"
#include "settings.h"
#include "window.h"

static int64_t origin_us = 0;
static int64_t drawn = 0;
static int32_t pending = 0;
static bool dirty = false;
static int64_t next_frame_us = 0;
static uint64_t activity = 0;
static int32_t pixels_per_check = 8192;
static int64_t last_picture_us = -1000000;
constexpr int64_t picture_gap_us = 1000000 / 3;

static int64_t now_us()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Pixels between two looks at the clock: about 4 ms of drawing, or a
// batch cheap enough to go unnoticed at full speed.
static int32_t check_every()
{
    if (settings.speed == 0)
        return 8192;
    int64_t pixels = settings.speed / 250;
    return int32_t(pixels < 64 ? 64 : pixels > 1000000 ? 1000000 : pixels);
}

static void present_if_due(int64_t now)
{
    // Keys are taken in while drawing too, so each is timed as it comes;
    // and the window's events: a close, a key, a need to redraw.
    pump_keys();
    if (!window_is_open())
        return;
    if (dirty && now >= next_frame_us) {
        window_present();
        dirty = false;
        next_frame_us = now + int64_t(window_frame_seconds() * 1e6);
    }
}

void pacing_restart()
{
    pixels_per_check = check_every();
    origin_us = now_us();
    drawn = 0;
    pending = 0;
}

void screen_changed()
{
    dirty = true;
    ++activity;
}

uint64_t screen_activity()
{
    return activity;
}

void pacing_idle()
{
    present_if_due(now_us());
}

void pace_pixels(int32_t count)
{
    dirty = true;
    ++activity;
    pending += count;
    if (pending < pixels_per_check)
        return;
    drawn += pending;
    pending = 0;
    int64_t now = now_us();
    present_if_due(now);
    if (settings.speed == 0)
        return;
    int64_t target = origin_us + drawn * 1000000 / settings.speed;
    if (target < now - 100000) {
        // Far behind (a slow host, a stalled display): carry on from here
        // rather than race to catch up.
        pacing_restart();
        return;
    }
    while (target > now + 500) {
        int64_t until = target;
        if (window_is_open() && dirty && next_frame_us < until)
            until = next_frame_us > now ? next_frame_us : now;
        if (until > now)
            rest_taking_keys(until - now);
        now = now_us();
        present_if_due(now);
    }
}

void pace_new_picture()
{
    if (!window_is_open())
        return;
    int64_t now = now_us();
    bool waited = false;
    while (now < last_picture_us + picture_gap_us) {
        waited = true;
        present_if_due(now);
        int64_t wake = last_picture_us + picture_gap_us;
        if (dirty && next_frame_us > now && next_frame_us < wake)
            wake = next_frame_us;
        rest_taking_keys(wake - now);
        now = now_us();
    }
    last_picture_us = now;
    if (waited)
        pacing_restart();  // the new figure is drawn at the adapter's pace, not in a burst
}
