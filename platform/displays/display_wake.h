// How a display with events of its own (a window) wakes the platform when
// it rests: a descriptor that becomes readable when events arrive, and a
// look at those already read into the display's queue, which no
// descriptor would announce. A display that rests in a way of its own (a
// page, which must hand the browser its turn) does the resting itself.
#pragma once
#include <cstdint>

struct display_wake {
    int fd;            // -1: none
    bool (*queued)();  // events wait, read already; may be null
    // Rests until the display has events or timeout_us (-1: without
    // limit) has passed; null where the platform waits on fd.
    void (*rest)(int64_t timeout_us);
};

void set_display_wake(display_wake wake);
display_wake current_display_wake();
