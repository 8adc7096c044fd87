// The machine's reasons to end the run, each handed to the one way out
// (exits/way_out.h), which takes the shut-down steps.
#pragma once
#include <string>

// Ends the run as ESC does: the figure on screen finished, text mode
// back, exit status 0. For the user closing the window, the figure limit,
// and standard input ending while a key is awaited.
[[noreturn]] void quit_run();

// Ends the run on a failure the program has written on the text screen
// ("Must have EGA or VGA!", the runtime's error report), with status and
// words as leave_run takes them. Where the display shows the text screen
// in place of a terminal, the screen stays shown until a key or the
// window's close, as a terminal keeps it; with a prompt (the runtime's
// "Hit any key to return to system", written below the words), on a
// terminal too, where standard input and output are both the terminal.
[[noreturn]] void end_on_words(int status, const std::string& words, const char* prompt);

// Ends the run on a platform failure (a picture that cannot be saved):
// the reason on standard error, exit status 1.
[[noreturn]] void fail_run(const std::string& why);
