// Resizing the screen's colour indices for the terminal so that a line one
// pixel wide never vanishes: a pixel of the result takes the most frequent
// colour of its box of screen pixels that is no background colour; the
// background only where the whole box is background. Growing repeats
// pixels.
#pragma once
#include <cstdint>

// src is src_w by src_h indices (rows of src_w), dst dst_w by dst_h;
// background[i] tells whether index i shows as the background.
void scale_picture(const uint8_t* src, int src_w, int src_h, uint8_t* dst, int dst_w, int dst_h,
                   const bool background[16]);
