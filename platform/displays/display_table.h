// The displays there are, in one table: each one's name (as PRISMO_DISPLAY
// takes it), its device, and where it can show the screen. The setting's
// values, the display chosen when the user has not said, and the one
// fallen back on are all read from it.
#pragma once

#include "display_device.h"

// Where a display can show the graphics screen.
enum class display_reach {
    page,      // the web page the program runs in: always, in the browser
    desktop,   // a desktop (DISPLAY, WAYLAND_DISPLAY) or a bare console
    terminal,  // standard output is a terminal
    no_one,    // shown to no one: only when asked for, drawn at full speed
    nowhere,   // the graphics modes refused: where nothing else can show
};

struct display_entry {
    const char* name;
    const display_device* device;
    display_reach reach;
};

// In the order the default is looked for: the first whose reach the
// situation has, and after it, the next, when it cannot open. Each build
// has its own (linux_displays.cpp, page_displays.cpp).
extern const display_entry display_table[];
extern const int display_count;

struct display_situation {
    bool desktop;          // DISPLAY or WAYLAND_DISPLAY names one
    bool bare_console;     // a Linux text console whose graphics device is ours to use
    bool stdout_terminal;  // standard output is a terminal
};

// The display the user may ask for by this name; nullptr when there is
// none (a display that only stands in where nothing else can show is not
// asked for).
const display_entry* find_display(const char* name);

// The names find_display takes, for a message: "window, terminal or
// headless".
std::string display_names();

// The first display that can show in this situation: where a window can
// show, else the terminal, else nowhere.
const display_entry* default_display(const display_situation& situation);

// The display asked for (nullptr: the default for the situation).
const display_entry* choose_display(const display_entry* asked, const display_situation& situation);

// When the default display could not open (a desktop named but not
// reachable), the next that can show in this situation; nullptr when
// none can.
const display_entry* next_display(const display_entry* failed, const display_situation& situation);

// The situation of this run, from its environment and standard files.
display_situation this_situation();
