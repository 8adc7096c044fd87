#include "old_raster.h"

int32_t old_raster_line(uint8_t* pixels, int16_t width, int16_t height, int16_t x0, int16_t y0,
                        int16_t x1, int16_t y1, uint8_t colour)
{
    int32_t dx = int32_t(x1) - x0;
    int32_t dy = int32_t(y1) - y0;
    int32_t step_x = dx < 0 ? -1 : 1;
    int32_t step_y = dy < 0 ? -1 : 1;
    int32_t span_x = dx < 0 ? -dx : dx;
    int32_t span_y = dy < 0 ? -dy : dy;
    bool x_major = span_x >= span_y;
    int32_t major = x_major ? span_x : span_y;
    int32_t minor = x_major ? span_y : span_x;
    bool inside = x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < width && x1 < width &&
                  y0 < height && y1 < height;
    // The minor offset at major step i is i * minor / major rounded half
    // up in magnitude, kept as an error term so the loop stays integer.
    int32_t error = major;  // 2 * major * (fraction + 1/2), scaled
    int32_t offset = 0;
    for (int32_t i = 0; i <= major; ++i) {
        int32_t x = x0 + step_x * (x_major ? i : offset);
        int32_t y = y0 + step_y * (x_major ? offset : i);
        if (inside || (x >= 0 && y >= 0 && x < width && y < height))
            pixels[y * width + x] = colour;
        error += 2 * minor;
        if (error >= 2 * major) {
            error -= 2 * major;
            ++offset;
        }
    }
    return major + 1;
}
