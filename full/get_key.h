// Key codes: an ordinary key's byte with a..z raised to A..Z, or 1000 plus
// the second byte of an extended key. Never 0.
#pragma once
#include <cstdint>

constexpr int16_t key_escape = 27;
constexpr int16_t key_pause = 80;       // P
constexpr int16_t key_clear = 67;       // C
constexpr int16_t key_background = 66;  // B
constexpr int16_t extended_key_base = 1000;

// Waits for one key and consumes it whole (two bytes for an extended key).
int16_t get_key();
