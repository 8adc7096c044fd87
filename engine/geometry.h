// Where the figure sits on the screen and how it is stretched sideways.
#pragma once
#include <cstdint>

struct geometry_profile {
    int16_t centre_x;
    int16_t centre_y;
    int16_t wrap;  // always centre_y - 1 once the mode is settled
    int16_t aspect_num;
    int16_t aspect_den;
};

// 640x480: square pixels need a 4/3 stretch of the figure's square grid.
constexpr geometry_profile vga_profile = {320, 240, 239, 4, 3};
// 640x350 on a 4:3 monitor: pixels are taller, so a 9/5 stretch.
constexpr geometry_profile ega_profile = {320, 175, 174, 9, 5};

// Holds the VGA profile at program start.
extern geometry_profile geometry;

// v * aspect_num / aspect_den, truncating toward zero, so that
// stretch(-v) == -stretch(v) and the two halves mirror exactly.
int16_t stretch(int16_t v);
