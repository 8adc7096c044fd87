#include "keyboard.h"

#include "ending.h"
#include "key_wait.h"
#include "keys/keys.h"
#include "presenter.h"
#include "rest.h"

// An extended key is read in two calls; its scan code waits here.
static int16_t held_scan = -1;

int16_t key_waiting()
{
    if (held_scan >= 0)
        return 1;
    take_keys();
    if (close_requested())
        quit_run();
    return key_buffer_empty() ? 0 : 1;
}

int16_t read_raw_key()
{
    if (held_scan >= 0) {
        int16_t scan = held_scan;
        held_scan = -1;
        return scan;
    }
    if (key_buffer_empty())
        wait_for_key();
    pc_key key;
    key_buffer_pop(key);
    if (key.code == 0)
        held_scan = key.scan;
    return key.code;
}

// A program that polls in a loop with nothing on the screen changing is
// waiting for a key: after a run of such polls each one rests until a key
// comes or a short while has passed, instead of spinning a core. A key
// ends the rest at once, so the while can be long.
static uint64_t activity_at_last_poll = 0;
static int idle_polls = 0;
constexpr int idle_polls_before_rest = 50;
constexpr int rest_ms = 50;

static void rest_if_idle()
{
    uint64_t activity = screen_activity();
    if (activity != activity_at_last_poll) {
        activity_at_last_poll = activity;
        idle_polls = 0;
        return;
    }
    if (++idle_polls >= idle_polls_before_rest)
        wait_for_key(rest_ms);
}

key_text poll_key()
{
    key_text text = {0, {0, 0}};
    take_keys();
    if (close_requested())
        quit_run();
    if (key_buffer_empty()) {
        rest_if_idle();
        return text;
    }
    idle_polls = 0;
    pc_key key;
    key_buffer_pop(key);
    text.chars[0] = key.code;
    text.chars[1] = key.scan;
    text.length = key.code == 0 ? 2 : 1;
    return text;
}
