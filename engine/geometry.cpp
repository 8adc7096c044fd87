#include "geometry.h"

geometry_profile geometry = vga_profile;

int16_t stretch(int16_t v)
{
    int16_t product = int16_t(v * geometry.aspect_num);
    return int16_t(product / geometry.aspect_den);
}
