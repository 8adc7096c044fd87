// The VGA edition's drawing state and its three levels, with random
// choices made from reals.
#pragma once
#include <cstdint>

#include "palette_entry.h"

extern int32_t palette[palette_size];
extern int16_t palette_start;
extern int16_t X1, Y1, X2, Y2;
extern int16_t dX1, dX2, dY1, dY2;
extern int16_t colour;

// Rows are measured from 239; the wrap step's modulus.
constexpr int16_t vga_centre_row = 239;
constexpr int16_t vga_wrap = 239;

void vga_start_figure();
void vga_start_stroke();
void vga_draw_segment();
