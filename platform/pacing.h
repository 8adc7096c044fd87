// The emulated adapter's drawing speed, and the presentation of the screen
// at the display's refresh rate. The program never waits; the platform
// idles here while it is ahead of the adapter it emulates.
#pragma once
#include <cstdint>

// Starts the count afresh: after a mode set or a wait for a key, so that
// the time spent waiting is not made up by a burst of drawing.
void pacing_restart();

// count pixels were drawn.
void pace_pixels(int32_t count);

// The palette or the whole screen changed: show it at the next frame.
void screen_changed();

// A new picture is about to replace the one on screen (a new palette). In
// a window, pictures follow one another at most three times a second, so
// that a run of short figures never strobes; the one on screen is shown for
// the rest of that third of a second first.
void pace_new_picture();

// Called while the program waits for a key: shows what is due.
void pacing_idle();

// Grows with every change of the screen: lines, palettes, clears.
uint64_t screen_activity();
