// How a run ends: through the platform, so the terminal and the display are
// put back whichever way the program leaves.
#pragma once

// Any status but 0 is a failure the program has written on the text
// screen: where a window shows that screen in a terminal's place, it stays
// shown until a key or the window's close, as a terminal keeps it.
[[noreturn]] void end_run(int status);
