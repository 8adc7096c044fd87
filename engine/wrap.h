// The wrap step: a walking coordinate that steps to +-wrap or beyond
// re-enters near 0 on the same side, never at the opposite edge.
#pragma once
#include <cstdint>

constexpr int16_t wrap_step(int16_t value, int16_t step, int16_t wrap)
{
    // 16-bit signed remainder: the sign of the dividend.
    return int16_t(int16_t(value + step) % wrap);
}
