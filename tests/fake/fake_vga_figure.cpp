// A recording stand-in for the VGA edition's figure levels, so that the
// run's own rnd() calls are the only ones the script feeds.
#include "fake_platform.h"
#include "vga_figure.h"

void vga_start_figure()
{
    fake::calls.push_back("vga_start_figure");
}

void vga_start_stroke()
{
    fake::calls.push_back("vga_start_stroke");
}

void vga_draw_segment()
{
    fake::calls.push_back("vga_draw_segment");
}
