// The one orderly way out of the run: every end that is not an emergency
// (ESC, the figure limit, a closed window, standard input ended, a bad
// setting, a platform failure) comes here, and the shut-down steps are
// taken here, in one order.
#pragma once
#include <string>

// From now on the way out puts back what the machine has taken: the
// display, the terminal, the pictures on their way, whether the run ends
// here, by a signal or by an exit from elsewhere. Until then there is
// nothing to put back (a bad setting ends the run before anything is
// taken). After the terminal is taken.
void way_out_arm();

// Ends the run with status, words (when not empty) as the last line on
// standard error, "<program>: <words>". A picture that could not be saved
// and was not yet told is told after them, and the status is then 1.
[[noreturn]] void leave_run(int status, const std::string& words);
