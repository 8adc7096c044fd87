/*
 * A linear congruential generator: equal seeds repeat the same numbers, 0 to 32767.
 */
#include "rand15.h"

static uint32_t state = 1;

void seed_rand15(uint16_t value)
{
    state = value;
}

int16_t rand15()
{
    state = state * 214013u + 2531011u;
    return int16_t((state >> 16) & 0x7FFF);
}
