// The 16-colour graphics screen: one palette index per pixel.
#pragma once
#include <cstdint>

constexpr int16_t screen_width = 640;
constexpr int16_t max_screen_height = 480;

struct framebuffer {
    uint8_t pixels[max_screen_height][screen_width];
    int16_t height;       // 480 or 350
    bool ega_colours;     // mode 0x10 shows only two bits per component
    int32_t palette[16];  // 0x00BBGGRR, 6-bit components
};

extern framebuffer screen;
