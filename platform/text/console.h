// Text mode: the virtual PC's 80x25 text screen, shown on the terminal (and
// drawn again after a resize or Ctrl-Z and fg). When standard output is not
// a terminal, only the text goes out, laid out with line ends and blanks in
// place of cursor moves.
#pragma once
#include <cstdint>

#include "text_screen.h"

// From now on the text screen is kept but not written out, not even as
// plain text on standard output: a screensaver's hack has no one to read
// it, and where a window shows it (no terminal) it is shown there alone.
void console_hide();

void console_clear();
void console_set_cursor(int16_t row, int16_t column);
void console_write(const char* text);
// A line end: carriage return and line feed, or a plain line feed when
// standard output is not a terminal.
void console_new_line();
// At exit: a line end when the cursor is not at the start of a row, so the
// shell's prompt does not run into the program's last words.
void console_finish();
// The text screen as the program wrote it, and a count that grows with
// every change of it: for a display that shows it.
const text_screen& console_screen();
uint64_t console_changes();
// Draws the text screen again if the terminal needs it (resized, given
// back after Ctrl-Z); called while the program waits.
void console_keep_up();
// Whether the cursor stands at the start of a row; safe in a signal handler.
bool console_at_line_start();
