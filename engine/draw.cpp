#include "draw.h"

#include "rand15.h"

int16_t draw(int16_t n)
{
    int32_t product = int32_t(rand15()) * int32_t(n);
    int32_t quotient = product / 32768;
    return int16_t(quotient);
}
