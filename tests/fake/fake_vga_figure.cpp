// A recording stand-in for the VGA edition's figure levels, so that the
// run's own rnd() calls are the only ones the script feeds.
#include "fake_platform.h"
#include "vga_figure.h"

// Out of line: GCC 12 inlines a literal of exactly 16 characters into
// std::string across files and then warns of a read past it that never
// happens.
[[gnu::noinline]] static void record(const char* call)
{
    fake::calls.push_back(call);
}

void vga_start_figure()
{
    record("vga_start_figure");
}

void vga_start_stroke()
{
    record("vga_start_stroke");
}

void vga_draw_segment()
{
    record("vga_draw_segment");
}
