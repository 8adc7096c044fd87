// Keys from standard input: from a terminal, raw, its escape sequences
// decoded; from anything else (a pipe, a file), plain bytes, 0 and a byte
// making an extended key.
#pragma once
#include <cstdint>

// Takes in whatever has arrived, never waiting: keys into the keyboard
// buffer, hotkeys into the machine's queue.
void read_standard_input();

// Standard input is not looked at from now on, as if it had ended.
void ignore_standard_input();

// Standard input has ended: no key can come from it any more.
bool input_ended();

// Whether a wait should wake when standard input has something: not once
// it has ended, nor for plain input while the buffer has no room for it
// (the wait would end at once again and again).
bool standard_input_awaited();

// When standard input must be read again to settle a sequence the terminal
// has begun (a lone ESC is told from a sequence by a quiet moment),
// monotonic microseconds; -1 when nothing is held.
int64_t keys_due_us();
