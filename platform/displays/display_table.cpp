#include "display_table.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

display_place choose_display(display_kind asked, const display_situation& situation)
{
    switch (asked) {
    case display_kind::window: return display_place::window;
    case display_kind::terminal: return display_place::terminal;
    case display_kind::headless: return display_place::headless;
    case display_kind::automatic: break;
    }
    if (situation.desktop || situation.bare_console)
        return display_place::window;
    if (situation.stdout_terminal)
        return display_place::terminal;
    return display_place::none;
}

static bool names_something(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// A virtual console (/dev/ttyN) with a DRM device we may open: SDL's
// KMS/DRM driver can show a window full screen there.
static bool on_bare_console()
{
    const char* tty = ttyname(STDIN_FILENO);
    if (!tty || std::strncmp(tty, "/dev/tty", 8) != 0 || tty[8] < '0' || tty[8] > '9')
        return false;
    return access("/dev/dri/card0", R_OK | W_OK) == 0;
}

display_situation this_situation()
{
    display_situation s;
    s.desktop = names_something("DISPLAY") || names_something("WAYLAND_DISPLAY");
    s.bare_console = !s.desktop && on_bare_console();
    s.stdout_terminal = isatty(STDOUT_FILENO) == 1;
    return s;
}
