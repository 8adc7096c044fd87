// The keyboard of the virtual PC: a BIOS-like buffer of at most 15 keys,
// fed by the terminal, by standard input and by the graphics window.
#pragma once
#include <cstdint>

// Nonzero if a key is waiting.
int16_t key_waiting();

// Waits for a key, without echo: its character code, or 0 for an extended
// key, whose scan code the next call returns.
int16_t read_raw_key();

// A key read as a short text: empty, one character, or two (0 and the scan
// code) for an extended key.
struct key_text {
    int16_t length;
    unsigned char chars[2];
};

// Never waits: the empty text when no key is waiting, otherwise the next
// key, consumed. Called again and again with nothing waiting, it lets the
// processor rest a moment between calls.
key_text poll_key();
