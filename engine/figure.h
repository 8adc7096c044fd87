// The drawing state of the full edition and its three levels: figure,
// stroke, segment.
#pragma once
#include <cstdint>

#include "palette_entry.h"

extern int32_t palette[palette_size];
// First palette index that gets a random colour; with 1, entry 0 stays
// black.
extern int16_t palette_start;

// Walking points P1 = (X1, Y1), P2 = (X2, Y2): offsets from the centre,
// second axis upward.
extern int16_t X1, Y1, X2, Y2;
extern int16_t dX1, dX2, dY1, dY2;
extern int16_t colour;

// New palette, cleared screen, new start points.
void start_figure();
// New steps and a new colour, selected for the lines that follow.
void start_stroke();
// Eight mirrored lines from P1's images to P2's, then the wrap step.
void draw_segment();
