// A recording stand-in for the figure engine, linked in place of the real
// one so that the run's own decisions can be scripted: each draw(n) result
// comes from the script for n.
#pragma once
#include <cstdint>
#include <deque>

namespace fake {

// Results of draw(200), the stroke test; 2 (a further stroke) when empty.
extern std::deque<int16_t> stroke_tests;
// Results of draw(10), the segment test; 0 (stroke over) when empty.
extern std::deque<int16_t> segment_tests;

void reset_engine();

}  // namespace fake
