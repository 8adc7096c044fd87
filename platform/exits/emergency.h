// What must be undone however the run ends, even from a signal handler or
// from Xlib's fatal-error handler, where only async-signal-safe calls may
// run: the terminal's modes go back and every picture still being written
// is removed, so no half-written file is left behind.
#pragma once

// Pictures that may be being written at once, each in a place of its own:
// the figure saver's writers, and the last place for a screenshot.
constexpr int partial_file_places = 65;
constexpr int screenshot_file_place = partial_file_places - 1;

// The picture file being written in place (0 .. partial_file_places - 1);
// nullptr once it is whole or gone. The text is copied, so the caller's
// string may change afterwards. Any thread may set its own places.
void emergency_set_partial_file(int place, const char* path);

// Makes a new partial file at path (as create_new_file does) in place, on
// any thread, so that the exit path, should it run meanwhile on another
// thread, waits for it and removes it rather than clean up too early. -1
// with errno when it cannot be made (ECANCELED once the run is ending).
int emergency_make_partial_file(int place, const char* path);

// Terminal modes back, the partial pictures removed. Safe in a signal
// handler; may run more than once. Run on a thread that is not making a
// partial file (the signals that end the run reach only the drawing
// thread, which makes none).
void emergency_cleanup();

// Keeps hold of standard error as it is at start, so that the last words
// reach the user even while a display library's own noise is being kept
// off it.
void emergency_keep_stderr();

// Cleans up, writes "<program>: <message>" as one line on standard error
// and ends the process at once with status, running no exit handlers (they
// may touch a display connection that is already dead).
[[noreturn]] void emergency_exit(const char* message, int status);
