// The framebuffer alone, shown to no one: for galleries and tests.
#include "displays/display_device.h"
#include "displays/display_nothing.h"

static bool opened = false;

static bool show_text(std::string& why)
{
    why = "the headless display shows no text screen";
    return false;
}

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

const display_device headless_display = {"headless",
                                         show_text,
                                         open,
                                         close,
                                         is_open,
                                         display_does_nothing,
                                         display_has_no_events,
                                         display_never_looked_at_us,
                                         display_has_no_frames_us,
                                         close,
                                         display_notes_nowhere,
                                         display_does_nothing};
