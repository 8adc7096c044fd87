// The full edition's three drawing levels, figure, stroke and segment,
// over the drawing state both editions share.
#pragma once
#include "figure_state.h"

// New palette, cleared screen, new start points.
void start_figure();
// New steps and a new colour, selected for the lines that follow.
void start_stroke();
// Eight mirrored lines from P1's images to P2's, then the wrap step.
void draw_segment();
