// The keyboard of the virtual PC: a BIOS-like buffer of at most 15 keys,
// fed by the terminal, by standard input and by the graphics window.
#pragma once
#include <cstdint>

// Nonzero if a key is waiting.
int16_t key_waiting();

// Waits for a key, without echo: its character code, or 0 for an extended
// key, whose scan code the next call returns.
int16_t read_raw_key();
