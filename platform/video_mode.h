// Which mode the virtual adapter is in.
#pragma once

bool in_graphics_mode();

// Why the last refused mode could not be shown, or null.
const char* display_refusal();
