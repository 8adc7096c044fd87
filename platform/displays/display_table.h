// Which display shows the graphics screen, when the user has not said.
#pragma once

#include "machine/settings.h"

struct display_situation {
    bool desktop;          // DISPLAY or WAYLAND_DISPLAY names one
    bool bare_console;     // a Linux text console whose graphics device is ours to use
    bool stdout_terminal;  // standard output is a terminal
};

enum class display_place { window, terminal, headless, none };

// auto: a window where a desktop or a bare console can show one, else the
// terminal when standard output is one, else none (the graphics modes are
// refused). Anything else is taken as asked.
display_place choose_display(display_kind asked, const display_situation& situation);

// The situation of this run, from its environment and standard files.
display_situation this_situation();
