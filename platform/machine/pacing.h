// The emulated adapter's drawing speed. The program never waits; the
// platform rests here while it is ahead of the adapter it emulates.
#pragma once
#include <cstdint>

// Starts the count afresh: after a mode set or a wait for a key, so that
// the time spent waiting is not made up by a burst of drawing.
void pacing_restart();

// count pixels were drawn.
void pace_pixels(int32_t count);

// A new picture is about to replace the one on screen (a new palette). On
// a display someone watches, pictures follow one another at most three
// times a second, so that a run of short figures never strobes; the one on
// screen is shown for the rest of that third of a second first.
void pace_new_picture();
