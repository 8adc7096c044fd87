#include "presenter.h"

#include "displays/displays.h"
#include "host/host.h"

static bool dirty = false;
static int64_t next_frame_us = 0;
static uint64_t activity = 0;

void screen_changed()
{
    dirty = true;
    ++activity;
}

uint64_t screen_activity()
{
    return activity;
}

void present_if_due(int64_t now)
{
    if (!dirty || now < next_frame_us || !display().is_open())
        return;
    display().present();
    dirty = false;
    next_frame_us = now + display().frame_us();
    // Drawing that never rests (at full speed) still lets a page's browser
    // show each frame and take its keys.
    host_give_turn();
}

int64_t next_present_us()
{
    if (!dirty || !display().is_open())
        return -1;
    return next_frame_us;
}
