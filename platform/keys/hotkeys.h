// Keys of the machine itself rather than of the program: they change how
// the virtual PC runs or is shown and never reach the keyboard buffer.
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

// Carries the hotkey out.
void run_hotkey(hotkey key);
