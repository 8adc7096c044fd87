// Nowhere to show a graphics screen: no desktop, no bare console, and
// standard output not a terminal. The graphics modes are refused.
#include "displays/display_device.h"
#include "displays/display_nothing.h"

static bool open(int16_t, std::string& why)
{
    why = "no desktop to open a window on, and standard output is not a terminal";
    return false;
}

static bool is_open()
{
    return false;
}

extern const display_device no_display;
const display_device no_display = {
    .name = "none",
    .start = display_needs_no_options,
    .show_text = nullptr,
    .open = open,
    .close = display_does_nothing,
    .is_open = is_open,
    .present = display_does_nothing,
    .pump = display_has_no_events,
    .events_every_us = display_never_looked_at_us,
    .frame_us = display_has_no_frames_us,
    .shutdown = display_does_nothing,
    .note = display_notes_nowhere,
    .toggle_full_screen = display_does_nothing,
    .offer_file = nullptr,
    .gallery_line = false,
};
