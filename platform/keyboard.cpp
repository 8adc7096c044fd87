#include "keyboard.h"

#include "key_buffer.h"
#include "key_sources.h"
#include "session.h"

// An extended key is read in two calls; its scan code waits here.
static int16_t held_scan = -1;

int16_t key_waiting()
{
    ensure_session();
    if (held_scan >= 0)
        return 1;
    pump_keys();
    return key_buffer_empty() ? 0 : 1;
}

int16_t read_raw_key()
{
    ensure_session();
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
