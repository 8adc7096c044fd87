#include "rest.h"

#include "text/console.h"
#include "displays/display_device.h"
#include "saving/gallery_progress.h"
#include "keys/key_buffer.h"
#include "keys/key_sources.h"
#include "host/monotonic.h"
#include "presenter.h"

void keep_up(int64_t now_us)
{
    pump_keys();
    present_if_due(now_us);
    gallery_progress_keep_up(now_us);
}

static void keep_up_resting(int64_t now_us)
{
    pump_keys_now();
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
