// Ends the run as ESC does: the figure on screen finished, text mode back,
// exit status 0. For the user closing the window, the figure limit, and
// standard input ending while a key is awaited.
#pragma once

[[noreturn]] void quit_run();
