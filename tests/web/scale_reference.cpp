// A picture scaled as the platform scales the screen for a window or a
// page: what the browser edition's canvas must show, pixel for pixel.
//   scale_reference IN.png WIDTH HEIGHT OUT.ppm
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screen/sharp_scale.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s IN.png WIDTH HEIGHT OUT.ppm\n", argv[0]);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    int w = int(image.width), h = int(image.height);
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], image.message);
        return 1;
    }
    std::vector<uint32_t> source(size_t(w) * size_t(h));
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    int out_w = std::atoi(argv[2]), out_h = std::atoi(argv[3]);
    if (out_w <= 0 || out_h <= 0)
        return 2;
    std::vector<uint32_t> out(size_t(out_w) * size_t(out_h), 0);
    scale_layout(w, h, out_w, out_h);
    scale_part(source.data(), w, {0, 0, w, h}, out.data(), out_w);
    std::FILE* file = std::fopen(argv[4], "wb");
    if (!file) {
        std::perror(argv[4]);
        return 1;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", out_w, out_h);
    for (uint32_t p : out) {
        uint8_t bytes[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(bytes, 1, 3, file);
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
