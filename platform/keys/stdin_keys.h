// Where keys come from: the terminal (raw, escape sequences decoded),
// standard input as plain bytes when it is not a terminal (0 and a byte
// make an extended key), and the display's own events (a window).
#pragma once
#include <cstdint>

// Takes in whatever has arrived. Never waits. Called far more often than
// keys come while drawing, so it looks at most once a millisecond.
void pump_keys();

// The same, looking now.
void pump_keys_now();

// Standard input is not looked at from now on, as if it had ended: keys
// come from the display alone.
void ignore_standard_input();

// Standard input has ended: no key can come from it any more.
bool input_ended();

// The user asked the display to close (the window's close button).
bool close_requested();

// When the keys must be looked at again to settle a sequence the terminal
// has begun (a lone ESC is told from a sequence by a quiet moment),
// monotonic microseconds; -1 when nothing is held.
int64_t keys_due_us();

// Waits at most timeout_us (-1: without limit) for standard input to have
// something to take; at once when there is nothing it could take.
void wait_for_input(int64_t timeout_us);
