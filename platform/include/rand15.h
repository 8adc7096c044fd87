// The platform's 15-bit pseudo-random generator.
//
// The exact recurrence, on a 32-bit unsigned state s:
//   seed_rand15(v):  s = v
//   rand15():        s = s * 214013 + 2531011 (mod 2^32);
//                    result = (s >> 16) & 0x7FFF
// The state is 1 before the first seed_rand15.
#pragma once
#include <cstdint>

void seed_rand15(uint16_t value);

// Next uniform integer 0..32767.
int16_t rand15();
