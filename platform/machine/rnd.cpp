/*
 * A 24-bit linear congruential generator: randomize folds a double's bits into the shared state,
 * rnd steps it into [0, 1).
 */
#include "rnd.h"

#include <cstdint>
#include <cstring>

static uint32_t state = 0;
constexpr uint32_t state_mask = (1u << 24) - 1;

void randomize(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    state = uint32_t(bits ^ (bits >> 24) ^ (bits >> 48)) & state_mask;
}

float rnd()
{
    state = (state * 10933093u + 12345u) & state_mask;
    return float(state) / 16777216.0f;
}
