// The picture as one sixel image (DEC VT340 graphics, drawn by xterm,
// mlterm, foot, WezTerm...): the 16 colours as the first 16 colour
// registers, each band of six rows run-length coded colour by colour.
// Every pixel is drawn, so the image covers whatever was there.
#pragma once
#include <cstdint>
#include <string>

// Appends the image of width by height colour indices (rows of width),
// padded with black to full_w by full_h where they are larger (mlterm
// leaves the part of a cell an image does not cover as it was).
void append_sixel(const uint8_t* pixels, int width, int height, const uint32_t rgb[16],
                  std::string& out, int full_w = 0, int full_h = 0);

// Over an image of the same place, size and colours showing before: only
// the pixels that differ, the others left clear. Only for terminals that
// lay a sixel over the images under it (xterm does; foot replaces whole
// cells of them).
void append_sixel_changes(const uint8_t* pixels, const uint8_t* before, int width, int height,
                          const uint32_t rgb[16], std::string& out);
