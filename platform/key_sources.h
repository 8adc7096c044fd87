// Where keys come from: the terminal (raw, escape sequences decoded),
// standard input as plain bytes when it is not a terminal (0 and a byte
// make an extended key), and the graphics window.
#pragma once
#include <cstdint>

// Takes in whatever has arrived. Never waits.
void pump_keys();

// Waits, idle, until the keyboard buffer holds a key. When no key can ever
// arrive (standard input ended and no window open) the run ends as closing
// the window ends it.
void wait_for_key();

// The same wait, for at most timeout_ms.
void wait_for_key(int timeout_ms);

// Rests for at most duration_us, taking in keys as they arrive, so that a
// terminal's bytes are timed when they come (a lone ESC is told from the
// start of a sequence by that); returns early when input arrives.
void rest_taking_keys(int64_t duration_us);
