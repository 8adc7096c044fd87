// The platform starts on first use: settings read (a bad one ends the run
// with status 2), the display chosen, the terminal taken, every exit path
// arranged to put it back.
#pragma once

void ensure_session();
