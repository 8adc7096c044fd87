// How the adapter shows a palette entry: 6-bit components as 8-bit colour.
#pragma once
#include <cstdint>

// 0x00RRGGBB for display from a 0x00BBGGRR entry. With ega_colours only the
// two high bits of each component count, as an EGA shows them.
uint32_t display_rgb(int32_t entry, bool ega_colours);

// All 16 entries at once.
void display_palette(const int32_t palette[16], bool ega_colours, uint32_t rgb[16]);
