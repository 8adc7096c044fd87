#include "reals.h"

#include <cmath>

int16_t nearest_int(double r)
{
    // The default rounding mode rounds halves to even.
    return int16_t(std::nearbyint(r));
}

int16_t int_part(double r)
{
    return int16_t(std::floor(r));
}

int16_t scale_x(int16_t n)
{
    int16_t m = int16_t(n * 64);
    return nearest_int(double(m) / 48.0);
}
