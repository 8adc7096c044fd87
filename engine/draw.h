// The random draw behind every choice of the full edition.
#pragma once
#include <cstdint>

// floor(rand15 * n / 32768) for 1 <= n <= 32767: a result 0..n-1 from
// exactly one generator value.
int16_t draw(int16_t n);
