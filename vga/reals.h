// The VGA edition's conversions of reals to integers, and its column scale.
#pragma once
#include <cstdint>

// The integer nearest to r; a value halfway between two goes to the even one.
int16_t nearest_int(double r);

// The greatest integer not above r.
int16_t int_part(double r);

// Screen column of n = 239 + u (0..478): n * 64 / 48 to the nearest
// integer, so the figure's centre 239 falls on column 319.
int16_t scale_x(int16_t n);
