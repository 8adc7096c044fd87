// The one place where the machine rests and where what comes in is taken:
// keys from standard input and from the display, the display's own events
// (a close), and the machine's hotkeys, carried out once the keys are in.
// It rests while the emulated adapter is ahead of its speed, between two
// pictures, and while the program waits for a key, taking in keys as they
// arrive (each timed when it comes) and showing the screen when a frame
// is due.
#pragma once
#include <cstdint>

// Takes in whatever has arrived and carries out the hotkeys among it,
// never waiting. Called far more often than keys come while drawing, so
// it looks at most once a millisecond.
void take_keys();

// The same, looking now.
void take_keys_now();

// The user asked the display to close (the window's close button).
bool close_requested();

// Rests until deadline_us (monotonic; -1 for none) or, with until_key,
// until a key is in the buffer or none can ever come (standard input ended
// and the display has no events). Ends early when the user asks the
// display to close.
void rest_until(int64_t deadline_us, bool until_key);

// A look up from the drawing, when the pacing asks for one: keys taken
// in, a frame shown if due, and a rest while the drawing is ahead of the
// adapter's speed.
void keep_pace();

// A new picture is about to replace the one on screen (a new palette): on
// a display someone watches, the one on screen stays for the rest of its
// third of a second first.
void rest_before_new_picture();
