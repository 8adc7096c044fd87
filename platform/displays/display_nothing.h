// What a display does for a service it has not got: shown to no one, or a
// terminal that has no full screen. Shared by the displays that lack it.
#pragma once
#include <cstdint>

#include "display_device.h"

inline void display_does_nothing() {}
inline void display_notes_nowhere(const char*) {}
inline bool display_has_no_events()
{
    return false;
}
inline int64_t display_never_looked_at_us()
{
    return -1;
}
inline int64_t display_has_no_frames_us()
{
    return 0;
}
inline void display_needs_no_options(const display_options&) {}
