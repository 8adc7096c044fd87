// The machine starts once, when the program hands it its command line
// (keep_command_line, the first thing both programs do): settings read (a
// bad one ends the run with status 2), the display chosen from the table,
// the terminal taken, the way out armed to put it all back.
#pragma once
#include <string>

// The display chosen by default could not be opened (a desktop named but
// not reachable): the next in the display table that can show in this
// situation shows the graphics screen instead, and the end of the run
// says so, and why (the reason it could not open). False when there is
// nothing to fall back on.
bool fall_back_display(const std::string& why);

// The display shows the text screen, in place of a terminal (started from
// a desktop's launcher): the only place it is shown.
bool display_shows_text();
