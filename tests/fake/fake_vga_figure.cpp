// A recording stand-in for the VGA edition's figure levels, so that the
// run's own rnd() calls are the only ones the script feeds.
#include "fake_platform.h"
#include "vga_figure.h"

int32_t palette[palette_size];
int16_t palette_start = 1;
int16_t X1, Y1, X2, Y2;
int16_t dX1, dX2, dY1, dY2;
int16_t colour;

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
