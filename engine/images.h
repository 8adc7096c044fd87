// The eight mirror images of a figure point (X, Y), in drawing order.
// Image k is (h_sign * a, v_sign * b) where (a, b) is (Y, X) when swap is
// set and (X, Y) otherwise.
#pragma once
#include <cstdint>

struct mirror_image {
    bool swap;
    int16_t h_sign;
    int16_t v_sign;
};

constexpr int image_count = 8;

constexpr mirror_image images[image_count] = {
    {false, +1, +1},  // (X, Y), the point itself
    {true, -1, -1},   // (-Y, -X), mirrored in the falling diagonal
    {false, -1, +1},  // (-X, Y), mirrored in the vertical axis
    {true, -1, +1},   // (-Y, X), a quarter turn anticlockwise
    {false, -1, -1},  // (-X, -Y), a half turn
    {true, +1, +1},   // (Y, X), mirrored in the rising diagonal
    {false, +1, -1},  // (X, -Y), mirrored in the horizontal axis
    {true, +1, -1},   // (Y, -X), a quarter turn clockwise
};
