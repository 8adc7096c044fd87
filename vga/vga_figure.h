// The VGA edition's three drawing levels, over the drawing state both
// editions share, with random choices made from reals.
#pragma once
#include <cstdint>

#include "figure_state.h"

// Rows are measured from 239; the wrap step's modulus.
constexpr int16_t vga_centre_row = 239;
constexpr int16_t vga_wrap = 239;

void vga_start_figure();
void vga_start_stroke();
void vga_draw_segment();
