// The platform's single-precision generator: uniform reals 0 <= r < 1.
//
// The exact recurrence, on a 24-bit state s:
//   rnd():          s = (s * 10933093 + 12345) mod 2^24;  result = s / 2^24
// so every value is a multiple of 2^-24, exact in single precision, and
// never 1. randomize(r) takes the 64 bits b of r as an IEEE double and sets
//   s = (b xor (b >> 24) xor (b >> 48)) mod 2^24
// so the same real always restarts the same sequence. The state is 0 before
// the first randomize.
#pragma once

void randomize(double value);

float rnd();
