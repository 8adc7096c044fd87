// The displays of the programs on Linux: a window where there is a
// desktop, else the terminal; headless only when asked for.
#include <iterator>

#include "display_table.h"

// Each display's folder defines its device.
extern const display_device window_display;
extern const display_device terminal_display;
extern const display_device headless_display;
extern const display_device no_display;

const display_entry display_table[] = {
    {"window", &window_display, display_reach::desktop},
    {"terminal", &terminal_display, display_reach::terminal},
    {"headless", &headless_display, display_reach::no_one},
    {"none", &no_display, display_reach::nowhere},
};
const int display_count = int(std::size(display_table));
