// Writing the graphics screen as a 16-colour PNG: four bits a pixel, the
// palette's 16 entries, rows unfiltered, compressed for speed.
#pragma once
#include <cstdint>
#include <string>

// A compressor and its buffers. One thread uses one encoder at a time;
// after the first picture of a size it allocates nothing more.
struct png_encoder;

// An encoder with room for pictures up to width by height, all its memory
// already in use (a first picture is compressed to nowhere), so that
// writing later grows nothing; nullptr when out of memory.
png_encoder* png_encoder_new(int width, int height);
void png_encoder_free(png_encoder* encoder);

// The shape of a pixel as PNG gives it (pHYs): pixels per unit across and
// down, the unit unknown. {0, 0} leaves it unsaid.
struct png_pixel_shape {
    uint32_t across;
    uint32_t down;
};

// The shape of the pixels of a width by height screen shown at 4:3.
png_pixel_shape shape_at_4_3(int width, int height);

// The picture (colour indices 0..15, rows of width) as a PNG in the
// encoder's own memory, valid until its next use: its start and size, or
// nullptr with the reason.
const uint8_t* encode_png(png_encoder& encoder, const uint8_t* pixels, int width, int height,
                          const uint32_t rgb[16], png_pixel_shape shape, size_t& size,
                          std::string& why);

// Writes the picture to the open file fd (left open). False with the
// reason when it cannot be: the system's, as strerror gives it, when a
// write fails.
bool write_png(png_encoder& encoder, int fd, const uint8_t* pixels, int width, int height,
               const uint32_t rgb[16], png_pixel_shape shape, std::string& why);
