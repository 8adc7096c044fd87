// The displays of the programs in a web page: the page itself; headless
// stands by as the display in use before one is chosen.
#include <iterator>

#include "display_table.h"

// Each display's folder defines its device.
extern const display_device web_display;
extern const display_device headless_display;

const display_entry display_table[] = {
    {"web", &web_display, display_reach::page},
    {"headless", &headless_display, display_reach::no_one},
};
const int display_count = int(std::size(display_table));
