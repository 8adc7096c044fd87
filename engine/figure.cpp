#include "figure.h"

#include "display.h"
#include "draw.h"
#include "geometry.h"
#include "images.h"
#include "wrap.h"

static void new_palette()
{
    palette[0] = 0;
    for (int16_t i = palette_start; i < palette_size; ++i) {
        int16_t red = draw(64);
        int16_t green = draw(64);
        int16_t blue = draw(64);
        palette[i] = palette_entry(red, green, blue);
    }
}

void start_figure()
{
    new_palette();
    remap_all_palette(palette);
    clear_screen();
    X1 = int16_t(draw(geometry.wrap) + 1);
    X2 = int16_t(draw(geometry.wrap) + 1);
    Y1 = draw(X1);
    Y2 = draw(X2);
}

static int16_t new_step()
{
    return int16_t(draw(11) - 5);
}

void start_stroke()
{
    dX1 = new_step();
    dX2 = new_step();
    dY1 = new_step();
    dY2 = new_step();
    colour = draw(16);
    set_colour(colour);
}

void draw_segment()
{
    int16_t sX1 = stretch(X1);
    int16_t sX2 = stretch(X2);
    int16_t sY1 = stretch(Y1);
    int16_t sY2 = stretch(Y2);
    for (const mirror_image& image : images) {
        int16_t h1 = image.swap ? sY1 : sX1;
        int16_t v1 = image.swap ? X1 : Y1;
        int16_t h2 = image.swap ? sY2 : sX2;
        int16_t v2 = image.swap ? X2 : Y2;
        move_to(int16_t(geometry.centre_x + image.h_sign * h1),
                int16_t(geometry.centre_y - image.v_sign * v1));
        line_to(int16_t(geometry.centre_x + image.h_sign * h2),
                int16_t(geometry.centre_y - image.v_sign * v2));
    }
    X1 = wrap_step(X1, dX1, geometry.wrap);
    Y1 = wrap_step(Y1, dY1, geometry.wrap);
    X2 = wrap_step(X2, dX2, geometry.wrap);
    Y2 = wrap_step(Y2, dY2, geometry.wrap);
}
