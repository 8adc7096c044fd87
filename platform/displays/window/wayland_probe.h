// A look at the Wayland compositor SDL would reach, before SDL's Wayland
// driver is let at it: SDL 2.26 crashes on a compositor with no seat
// (a headless one) and cannot show a window on one without xdg-shell.
#pragma once
#include <string>

enum class wayland_fitness {
    none,   // no compositor answers: SDL will not use Wayland either
    fit,    // SDL's Wayland driver can show a window there
    unfit,  // a compositor answers, but lacks what SDL needs (why says what)
};

// The compositor at WAYLAND_DISPLAY (or wayland-0, as libwayland takes
// it), asked for its globals; one that does not answer in a few seconds,
// or hangs up, is unfit.
wayland_fitness wayland_probe(std::string& why);

// The Wayland connection of a window SDL made has failed: the compositor
// went away or dropped the program.
bool wayland_connection_broken(void* wl_display);

// Shows the window while a watcher looks at its Wayland connection five
// times a second: SDL 2.26 waits for the compositor's first word about a
// new window with no end, so a compositor gone meanwhile would hold the
// program for ever; gone(why) is then called, from the watcher, and must
// not return.
struct SDL_Window;
void wayland_show_watched(SDL_Window* window, void* wl_display, void (*gone)(const char* why));
