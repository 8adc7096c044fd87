// A palette entry value: 0x00BBGGRR with 6-bit components; 0 is black.
#pragma once
#include <cstdint>

constexpr int palette_size = 16;

constexpr int32_t palette_entry(int32_t red, int32_t green, int32_t blue)
{
    return blue * 65536 + green * 256 + red;
}
