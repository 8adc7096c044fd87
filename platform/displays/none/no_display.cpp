// Nowhere to show a graphics screen: no desktop, no bare console, and
// standard output not a terminal. The graphics modes are refused.
#include "displays/display_device.h"
#include "displays/display_nothing.h"

static bool show_text(std::string& why)
{
    why = "the none display shows no text screen";
    return false;
}

static bool open(int16_t, std::string& why)
{
    why = "no desktop to open a window on, and standard output is not a terminal";
    return false;
}

static bool is_open()
{
    return false;
}

const display_device no_display = {"none",
                                   show_text,
                                   open,
                                   display_does_nothing,
                                   is_open,
                                   display_does_nothing,
                                   display_has_no_events,
                                   display_never_looked_at_us,
                                   display_has_no_frames_us,
                                   display_does_nothing,
                                   display_notes_nowhere,
                                   display_does_nothing};
