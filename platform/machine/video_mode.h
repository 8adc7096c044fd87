// Which mode the virtual adapter is in.
#pragma once
#include <string>

bool in_graphics_mode();

// When the last mode was refused for want of a display to show it on, the
// line that says so, for the user over SSH or on a headless box; else
// empty.
std::string refusal_explained();
