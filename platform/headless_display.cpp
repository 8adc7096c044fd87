// The framebuffer alone, shown to no one: for galleries and tests.
#include "display_device.h"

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

static void shutdown()
{
    opened = false;
}

static void note(const char*) {}

static void toggle_full_screen() {}

const display_device headless_display = {"headless", show_text, open,     close,    is_open,    present,
                                         pump,       events_every_us, frame_us, shutdown,
                                         note,       toggle_full_screen};
