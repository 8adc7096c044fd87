// The emulated adapter's drawing speed, worked out: how far the drawing is
// ahead of the adapter it emulates, and how soon a new picture may follow
// the last. The program never waits; the machine's rest waits for what
// this works out.
#pragma once
#include <cstdint>

// Starts the count afresh: after a mode set, a wait for a key or a change
// of speed, so that the time spent waiting is not made up by a burst of
// drawing.
void pacing_restart();

// count pixels were drawn. True when it is time to look up from the
// drawing: keys to take in, a frame to show, the pace to keep.
bool pacing_count(int32_t count);

// When the drawing counted so far is due at the adapter's speed
// (monotonic microseconds), if that is later than now_us; -1 when the
// drawing may go on at once. Far behind (a slow host, a stalled display)
// the count starts afresh rather than race to catch up.
int64_t pacing_due_us(int64_t now_us);

// On a display someone watches, pictures follow one another at most
// three times a second, so that a run of short figures never strobes:
// when the next picture may replace the one on screen, -1 when at once.
int64_t next_picture_due_us();

// A new picture replaced the one on screen at now_us.
void picture_begun(int64_t now_us);
