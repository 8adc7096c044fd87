// Keys typed into the page, as the PC keyboard gives them: through the PC's
// key table, as the window's keys go. The machine's hotkeys that would be
// the browser's own (Ctrl+F5 reloads it) have keys of the page's instead:
// Ctrl+F7 slower, Ctrl+F8 faster, Ctrl+F9 a screenshot; Alt+Enter is full
// screen, as in the window.
#pragma once

#include "web_page.h"

void web_key_down(const page_event& event);
