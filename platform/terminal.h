// The terminal the program runs in: its line discipline and its output.
#pragma once
#include <cstddef>

// Puts a terminal on standard input into raw mode without echo (Ctrl-C
// stays SIGINT).
void terminal_start();

// Back to the modes found at start; safe inside a signal handler.
void terminal_restore();

// Raw mode again after the terminal was handed back (Ctrl-Z, fg).
void terminal_resume();

// Whether standard input is a terminal whose modes were taken.
bool terminal_taken();

bool stdin_is_terminal();
bool stdout_is_terminal();

// Writes all bytes to standard output, unbuffered.
void terminal_write(const char* bytes, size_t count);
void terminal_write(const char* text);
