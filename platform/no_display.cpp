// Nowhere to show a graphics screen: no desktop, no bare console, and
// standard output not a terminal. The graphics modes are refused.
#include "display_device.h"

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

static void close() {}

static bool is_open()
{
    return false;
}

static void present() {}

static bool pump()
{
    return false;
}

static int64_t events_every_us()
{
    return -1;
}

static int64_t frame_us()
{
    return 0;
}

static void shutdown() {}

static void note(const char*) {}

static void toggle_full_screen() {}

const display_device no_display = {"none", show_text, open,     close,    is_open, present,
                                   pump,   events_every_us, frame_us, shutdown,
                                   note,   toggle_full_screen};
