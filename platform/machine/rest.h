// The one place where the platform rests, while the emulated adapter is
// ahead of its speed, between two pictures, or while the program waits for
// a key. Resting, it takes in keys as they arrive (each timed when it
// comes), handles the display's events and shows the screen when a frame
// is due.
#pragma once
#include <cstdint>

// Rests until deadline_us (monotonic; -1 for none) or, with until_key,
// until a key is in the buffer or none can ever come (standard input ended
// and the display has no events). Ends early when the user asks the
// display to close.
void rest_until(int64_t deadline_us, bool until_key);

// Takes in keys and shows what is due, without resting.
void keep_up(int64_t now_us);
