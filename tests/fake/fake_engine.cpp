/*
 * Logs the engine's calls into fake::calls and answers draw from two queues, so that a test steers
 * strokes and segments; reset_engine also puts palette_start back to 1, since a run can leave it
 * at 0.
 */
#include "fake_engine.h"

#include <string>

#include "draw.h"
#include "fake_platform.h"
#include "figure.h"

namespace fake {

std::deque<int16_t> stroke_tests;
std::deque<int16_t> segment_tests;

void reset_engine()
{
    stroke_tests.clear();
    segment_tests.clear();
    palette_start = 1;
}

static int16_t next(std::deque<int16_t>& script, int16_t otherwise)
{
    if (script.empty())
        return otherwise;
    int16_t value = script.front();
    script.pop_front();
    return value;
}

}  // namespace fake

int16_t draw(int16_t n)
{
    // Other arguments give 0 and take nothing from either script.
    int16_t value = n == 200  ? fake::next(fake::stroke_tests, 2)
                    : n == 10 ? fake::next(fake::segment_tests, 0)
                              : 0;
    fake::calls.push_back("draw " + std::to_string(n) + " -> " + std::to_string(value));
    return value;
}

void start_figure()
{
    fake::calls.push_back("start_figure");
}

void start_stroke()
{
    fake::calls.push_back("start_stroke");
}

void draw_segment()
{
    fake::calls.push_back("draw_segment");
}
