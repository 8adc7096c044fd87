// Which mode the virtual adapter is in.
#pragma once

bool in_graphics_mode();

// When the last mode was refused for want of a display to show it on, says
// so on standard error, for the user over SSH or on a headless box.
void explain_refusal();
