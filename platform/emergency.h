// What must be undone however the run ends, even from a signal handler or
// from Xlib's fatal-error handler, where only async-signal-safe calls may
// run: the terminal's modes go back and a picture still being written is
// removed, so no half-written file is left behind.
#pragma once

// The picture file being written now; nullptr once it is whole or gone.
// The text is copied, so the caller's string may change afterwards.
void emergency_set_partial_file(const char* path);

// Terminal modes back, the partial picture removed. Safe in a signal
// handler; may run more than once.
void emergency_cleanup();

// Keeps hold of standard error as it is at start, so that the last words
// reach the user even while a display library's own noise is being kept
// off it.
void emergency_keep_stderr();

// Cleans up, writes "<program>: <message>" as one line on standard error
// and ends the process at once with status, running no exit handlers (they
// may touch a display connection that is already dead).
[[noreturn]] void emergency_exit(const char* message, int status);
