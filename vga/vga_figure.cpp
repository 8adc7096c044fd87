#include "vga_figure.h"

#include "display.h"
#include "images.h"
#include "reals.h"
#include "rnd.h"
#include "wrap.h"

static int16_t component()
{
    return int_part(double(rnd()) * 64);
}

void vga_start_figure()
{
    palette[0] = 0;
    for (int16_t i = palette_start; i < palette_size; ++i) {
        int16_t red = component();
        int16_t green = component();
        int16_t blue = component();
        palette[i] = palette_entry(red, green, blue);
    }
    remap_all_palette(palette);
    clear_screen();
    X1 = nearest_int(double(rnd()) * 239);
    X2 = nearest_int(double(rnd()) * 239);
    Y1 = nearest_int(double(rnd()) * X1);
    Y2 = nearest_int(double(rnd()) * X2);
}

static int16_t new_step()
{
    return nearest_int(double(rnd()) * 11 - 5);
}

void vga_start_stroke()
{
    dX1 = new_step();
    dX2 = new_step();
    dY1 = new_step();
    dY2 = new_step();
    colour = int_part(double(rnd()) * 16);
}

void vga_draw_segment()
{
    for (const mirror_image& image : images) {
        int16_t u1 = int16_t(image.h_sign * (image.swap ? Y1 : X1));
        int16_t v1 = int16_t(image.v_sign * (image.swap ? X1 : Y1));
        int16_t u2 = int16_t(image.h_sign * (image.swap ? Y2 : X2));
        int16_t v2 = int16_t(image.v_sign * (image.swap ? X2 : Y2));
        draw_line(scale_x(int16_t(vga_centre_row + u1)), int16_t(vga_centre_row - v1),
                  scale_x(int16_t(vga_centre_row + u2)), int16_t(vga_centre_row - v2), colour);
    }
    X1 = wrap_step(X1, dX1, vga_wrap);
    Y1 = wrap_step(Y1, dY1, vga_wrap);
    X2 = wrap_step(X2, dX2, vga_wrap);
    Y2 = wrap_step(Y2, dY2, vga_wrap);
}
