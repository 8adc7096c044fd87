// The platform starts on first use: settings read (a bad one ends the run
// with status 2), terminal taken, every exit path arranged to put it back.
#pragma once

void ensure_session();

// The program's own name, for the window title and saved files.
const char* program_name();

// Ends the run as ESC does: text mode back, exit status 0.
[[noreturn]] void quit_run();

// Ends the run on a platform failure: text mode back, the reason on
// standard error, exit status 1.
[[noreturn]] void fail_run(const char* why);
