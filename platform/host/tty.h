// The terminal the program runs in: its line discipline and its output.
#pragma once
#include <cstddef>

// Puts a terminal on standard input (else on standard output) into raw
// mode without echo (Ctrl-C stays SIGINT).
void tty_start();

// Back to the modes found at start, the main screen shown again if the
// alternate one was in use and the Linux console's own colours if a
// picture took them, as far as the terminal takes it at once (never
// waiting on a terminal that stopped reading); safe inside a signal
// handler.
void tty_restore();

// The alternate screen, cursor hidden, for a picture drawn over the whole
// terminal; leaving it brings the text screen back as it was (its colours
// too, below).
void tty_enter_alternate();
void tty_leave_alternate();

// The Linux console's 16 colours are, or are about to be, set to a
// picture's (ESC ] P): from now on leaving the alternate screen, and
// tty_restore on every way out, put the console's own back (ESC ] R, its
// default palette), for the text screen and the shell after. Once they are
// back (a tty_restore on Ctrl-Z too) the picture's must be set again.
void tty_console_colours_taken();

// The terminal's size in cells and, where it tells, in pixels (0 when not).
struct tty_extent {
    int cols, rows, px_w, px_h;
};
tty_extent tty_measure();

// The terminal was resized or given back to us (after Ctrl-Z, fg): what is
// drawn on it must be drawn again. Safe inside a signal handler.
void tty_note_redraw();
// Grows with each such note; whoever draws on the terminal keeps the count
// it last drew at.
int tty_redraw_count();

// Whether the alternate screen is in use (a picture drawn over the text).
bool tty_in_alternate();

// Raw mode again after the terminal was handed back (Ctrl-Z, fg).
void tty_resume();

// Whether a terminal's modes were taken: standard input's, or standard
// output's when keys come from elsewhere (echo off there too).
bool tty_taken();

bool stdin_is_terminal();
bool stdout_is_terminal();

// Whether a write found the terminal on standard output gone (EIO): it
// hung up, and nothing shown there reaches anyone.
bool tty_gone();

// Writes all bytes to standard output, unbuffered.
void tty_write(const char* bytes, size_t count);
void tty_write(const char* text);

// Why the terminal (TERM) cannot move its cursor to a row and column: not
// set, dumb, or an entry without cursor addressing; nullptr when it can.
// Such a terminal gets plain lines, and no pictures.
const char* tty_unaddressable();

// Whether the locale that environment (NAME=VALUE texts ending in nullptr,
// as environ) names for characters is UTF-8: else the terminal is written
// ASCII alone.
bool locale_is_utf8(const char* const* environment);

// What the terminal sent while it was asked something (its answers taken
// out): kept for the keys, which take it before reading anew.
void tty_keep_typed(const char* bytes, size_t count);
size_t tty_take_typed(unsigned char* bytes, size_t room);
