// How a display with events of its own (a window) wakes the platform when
// it rests: a descriptor that becomes readable when events arrive, and a
// look at those already read into the display's queue, which no
// descriptor would announce.
#pragma once

struct display_wake {
    int fd;            // -1: none
    bool (*queued)();  // events wait, read already; may be null
};

void set_display_wake(display_wake wake);
display_wake current_display_wake();
