// How a run ends: through the platform, so the terminal and the display are
// put back whichever way the program leaves.
#pragma once

[[noreturn]] void end_run(int status);
