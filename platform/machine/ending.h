// The machine's reasons to end the run, each handed to the one way out
// (exits/way_out.h), which takes the shut-down steps.
#pragma once
#include <string>

// Ends the run as ESC does: the figure on screen finished, text mode
// back, exit status 0. For the user closing the window, the figure limit,
// and standard input ending while a key is awaited.
[[noreturn]] void quit_run();

// Ends the run on a platform failure (a picture that cannot be saved):
// the reason on standard error, exit status 1.
[[noreturn]] void fail_run(const std::string& why);
