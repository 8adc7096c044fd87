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
