// The screen as the display shows it: what changed since the last present,
// and when the next present is due.
#pragma once
#include <cstdint>

// The palette, a line or the whole screen changed: show it at the next
// frame.
void screen_changed();

// Grows with every change of the screen: lines, palettes, clears.
uint64_t screen_activity();

// Shows the screen if it changed and a frame is due.
void present_if_due(int64_t now_us);

// When the next present is due; -1 when nothing waits to be shown.
int64_t next_present_us();
