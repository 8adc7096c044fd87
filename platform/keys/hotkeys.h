// Keys of the machine itself rather than of the program: they change how
// the virtual PC runs or is shown and never reach the keyboard buffer.
// Taken in wherever keys arrive, they wait in a small queue of their own
// until the machine carries them out between two of its steps, never
// inside the step (a line being drawn, a rest) that took them in.
#pragma once
#include <cstdint>

enum class hotkey : uint8_t {
    none,
    slower,       // Ctrl+F11: the adapter draws more slowly
    faster,       // Ctrl+F12: more quickly, up to as fast as the host can
    screenshot,   // Ctrl+F5: the graphics screen into a PNG
    full_screen,  // Alt+Enter: the window fills the desktop, or no longer
    break_run,    // Ctrl+C, Ctrl+Break in the window: ends the run as SIGINT
};

constexpr int hotkey_queue_capacity = 8;

// False when the queue was full and the hotkey was dropped, as a key is
// when the keyboard buffer is full.
bool hotkey_push(hotkey key);
// The oldest hotkey waiting; false when none is.
bool hotkey_pop(hotkey& key);
