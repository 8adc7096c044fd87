#include "rest.h"

#include <unistd.h>

#include "displays/displays.h"
#include "host/host.h"
#include "hotkey_actions.h"
#include "keys/keys.h"
#include "pacing.h"
#include "presenter.h"
#include "saving/saving.h"
#include "text/text.h"

static bool closing = false;
static int64_t last_take_ms = -1000;

void take_keys_now()
{
    last_take_ms = monotonic_us() / 1000;
    read_standard_input();
    if (display().pump())
        closing = true;
    // The keys that brought them are in; no step of the machine is
    // half done here.
    hotkey key;
    while (hotkey_pop(key))
        run_hotkey(key);
}

void take_keys()
{
    if (monotonic_us() / 1000 != last_take_ms)
        take_keys_now();
}

bool close_requested()
{
    return closing;
}

static void keep_up(int64_t now_us)
{
    take_keys();
    present_if_due(now_us);
    gallery_progress_keep_up(now_us);
}

static void keep_up_resting(int64_t now_us)
{
    take_keys_now();
    console_keep_up();
    present_if_due(now_us);
    gallery_progress_keep_up(now_us);
}

static int64_t earlier(int64_t a, int64_t b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a < b ? a : b;
}

// Waits at most timeout_us (-1: without limit) for standard input or the
// display to have something to take; at once when the display holds
// events already read.
static void wait_for_input(int64_t timeout_us)
{
    if (timeout_us == 0)
        return;
    display_wake wake = current_display_wake();
    if (wake.queued && wake.queued())
        return;
    int fds[2];
    int count = 0;
    if (standard_input_awaited())
        fds[count++] = STDIN_FILENO;
    if (wake.fd >= 0)
        fds[count++] = wake.fd;
    host_wait(fds, count, timeout_us);
}

void rest_until(int64_t deadline_us, bool until_key)
{
    for (;;) {
        int64_t now = monotonic_us();
        keep_up_resting(now);
        if (close_requested())
            return;
        int64_t events = display().events_every_us();
        if (until_key && (!key_buffer_empty() || (input_ended() && events < 0)))
            return;
        if (deadline_us >= 0 && now >= deadline_us)
            return;
        int64_t wake = earlier(deadline_us, keys_due_us());
        wake = earlier(wake, next_present_us());
        wake = earlier(wake, gallery_progress_due_us());  // paused after a burst of pictures
        if (events >= 0)
            wake = earlier(wake, now + events);
        wait_for_input(wake < 0 ? -1 : wake > now ? wake - now : 0);
    }
}

void keep_pace()
{
    int64_t now = monotonic_us();
    // Keys are taken in while drawing too, so each is timed as it comes.
    keep_up(now);
    int64_t due = pacing_due_us(now);
    if (due >= 0)
        rest_until(due, false);
}

void rest_before_new_picture()
{
    int64_t due = next_picture_due_us();
    if (due >= 0)
        rest_until(due, false);
    picture_begun(monotonic_us());
    if (due >= 0)
        pacing_restart();  // the new figure is drawn at the adapter's pace, not in a burst
}
