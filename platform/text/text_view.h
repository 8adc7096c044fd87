// The text screen shown on the terminal: only what changed is written, a
// terminal smaller than 80x25 shows the top left part without wrapping
// (and says so on its last row), and after a resize or Ctrl-Z and fg the
// whole screen is drawn again.
#pragma once

#include "text_screen.h"

// Brings the terminal up to date with the screen.
void text_view_sync(const text_screen& screen);

// The text screen was cleared: the next sync clears the terminal and draws
// it afresh.
void text_view_cleared();

// Whether the terminal needs the screen drawn again (resized, given back).
bool text_view_stale();

// At the end of the run: the note about a small terminal goes.
void text_view_finish();
