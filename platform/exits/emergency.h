// What must be undone however the run ends, even from a signal handler or
// from Xlib's fatal-error handler, where only async-signal-safe calls may
// run: the progress line goes, the terminal's modes go back and every
// picture still being written is removed, so no half-written file is left
// behind.
#pragma once

// Safe in a signal handler; may run more than once. Run on a thread that
// is not making a partial file (the signals that end the run reach only
// the drawing thread, which makes none).
void emergency_cleanup();

// Keeps hold of standard error as it is at start, so that the last words
// reach the user even while a display library's own noise is being kept
// off it.
void emergency_keep_stderr();

// Cleans up, writes "<program>: <message>" as one line on standard error
// and ends the process at once with status, running no exit handlers (they
// may touch a display connection that is already dead). Once for the
// process: a second thread that calls it meanwhile waits for the end.
[[noreturn]] void emergency_exit(const char* message, int status);

// The display went away under the run (the X server ended, the window was
// destroyed): emergency_exit with status 1.
[[noreturn]] void display_lost(const char* why);
