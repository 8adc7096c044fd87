// The drawing state of both editions: the figure's palette and the two
// walking points with their steps and colour. Defined here, header-only,
// so that the VGA edition holds the same state without linking the
// engine's code; every program has one copy of it.
#pragma once
#include <cstdint>

#include "palette_entry.h"

// The figure's colours, new with each figure.
inline int32_t palette[palette_size];
// First palette index that gets a random colour; with 1, entry 0 stays
// black. 'B' toggles it between 0 and 1.
inline int16_t palette_start = 1;

// Walking points P1 = (X1, Y1), P2 = (X2, Y2): offsets from the centre,
// second axis upward.
inline int16_t X1, Y1, X2, Y2;
// What each segment adds to the points, new with each stroke.
inline int16_t dX1, dX2, dY1, dY2;
// The palette index the stroke draws in, new with each stroke.
inline int16_t colour;
