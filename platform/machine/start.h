// The platform starts on first use: settings read (a bad one ends the run
// with status 2), the display chosen, the terminal taken, every exit path
// arranged to put it back.
#pragma once

void ensure_session();

// The window chosen by default could not be opened (a desktop named but
// not reachable): the terminal shows the graphics screen instead, where it
// can. False when there is nothing to fall back on.
bool fall_back_display();
