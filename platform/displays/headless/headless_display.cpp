// The framebuffer alone, shown to no one: for galleries, tests and
// benchmarks.
#include "displays/display_device.h"
#include "displays/display_nothing.h"

static bool opened = false;

static bool open(int16_t, std::string&)
{
    opened = true;
    return true;
}

static void close()
{
    opened = false;
}

static bool is_open()
{
    return opened;
}

extern const display_device headless_display;
const display_device headless_display = {
    .name = "headless",
    .start = display_needs_no_options,
    .show_text = nullptr,
    .open = open,
    .close = close,
    .is_open = is_open,
    .present = display_does_nothing,
    .pump = display_has_no_events,
    .events_every_us = display_never_looked_at_us,
    .frame_us = display_has_no_frames_us,
    .shutdown = close,
    .note = display_notes_nowhere,
    .toggle_full_screen = display_does_nothing,
    .offer_file = nullptr,
    .gallery_line = true,
};
