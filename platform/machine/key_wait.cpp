#include "key_wait.h"

#include "displays/displays.h"
#include "ending.h"
#include "host/host.h"
#include "keys/keys.h"
#include "pacing.h"
#include "rest.h"
#include "saving/saving.h"

void wait_for_key(int timeout_ms)
{
    // Nothing is drawn while a key is awaited: the pictures on their way
    // are finished first, so that a paused run writes nothing.
    if (saver_drain() == figure_outcome::cannot_save)
        fail_run(saver_failure());
    int64_t deadline = timeout_ms < 0 ? -1 : monotonic_us() + int64_t(timeout_ms) * 1000;
    rest_until(deadline, true);
    if (close_requested())
        quit_run();
    if (key_buffer_empty() && input_ended() && display().events_every_us() < 0)
        quit_run();
    if (!key_buffer_empty())
        pacing_restart();
}
