/*
 * Checks the PNG writer from outside, by giving it a descriptor and looking at what comes back.
 * Pictures of pseudo-random palette indices go through write_png, either to a descriptor that
 * refuses them, where the reason text is compared, or to a temporary file, whose bytes libpng then
 * decodes for comparison with the input. An encoder is made once and may write pictures of several
 * sizes, so one test compares the bytes of a used encoder with those of a fresh one. All pictures
 * share one palette of sixteen colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <png.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "screen/png_file.h"

namespace {

// Ties the encoder's life to its scope, so that an ASSERT that returns early from a test still
// frees it.
struct encoder_deleter {
    void operator()(png_encoder* e) const { png_encoder_free(e); }
};
using encoder_ptr = std::unique_ptr<png_encoder, encoder_deleter>;

// A linear congruential generator, whose wrap at 32 bits is well defined for unsigned numbers. The
// same start value gives the same picture, so a failure can be repeated.
std::vector<uint8_t> noise(int width, int height, uint32_t state)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    for (uint8_t& pixel : pixels) {
        state = state * 1103515245u + 12345u;
        // The top four bits give 0 to 15, so each pixel is a valid index into the sixteen colours.
        // From state 1 the first step gives 1103527590, and the first pixel is 4.
        pixel = uint8_t(state >> 28);
    }
    return pixels;
}

const uint32_t some_colours[16] = {0x000000, 0xAA0000, 0x00AA00, 0xFFFFFF, 0x123456, 0x654321,
                                   0x0000AA, 0x55FF55, 0xFF55FF, 0x010203, 0xFEFDFC, 0x808080,
                                   0x5555FF, 0xAA5500, 0x00AAAA, 0xFFFF55};

// Files a picture cannot be written to, and the reason the system gives.
struct refusing_file {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    const char* path;
    int flags;
    // Compared whole with the text from write_png, so it must match the C library's wording for
    // the error exactly.
    const char* reason;
};

void PrintTo(const refusing_file& c, std::ostream* out)
{
    *out << c.label;
}

class unwritable_picture : public testing::TestWithParam<refusing_file> {};

// Writes to /dev/full fail with ENOSPC, and writes to a descriptor opened for reading fail with
// EBADF. Both opens succeed, so the failure comes in the writing itself.
TEST_P(unwritable_picture, gives_the_systems_reason_and_prints_nothing)
{
    int fd = open(GetParam().path, GetParam().flags | O_CLOEXEC);
    ASSERT_GE(fd, 0) << GetParam().path;
    std::vector<uint8_t> pixels = noise(640, 480, 1);
    encoder_ptr encoder(png_encoder_new(640, 480));
    ASSERT_TRUE(encoder);
    std::string why;
    // libpng's default error handler prints to stderr, which this would catch. No ASSERT may stand
    // between here and the matching GetCapturedStderr, since an early return would leave stderr
    // captured.
    testing::internal::CaptureStderr();
    bool written = write_png(*encoder, fd, pixels.data(), 640, 480, some_colours,
                             png_pixel_shape{1, 1}, why);
    std::string printed = testing::internal::GetCapturedStderr();
    close(fd);
    EXPECT_FALSE(written);
    EXPECT_EQ(why, GetParam().reason);
    EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(table, unwritable_picture,
                         testing::Values(refusing_file{"full_disk", "/dev/full", O_WRONLY,
                                                       "No space left on device"},
                                         refusing_file{"opened_for_reading", "/dev/null", O_RDONLY,
                                                       "Bad file descriptor"}),
                         [](const testing::TestParamInfo<refusing_file>& info) {
                             return std::string(info.param.label);
                         });

// What libpng reads back from a file.
struct decoded {
    int width = 0, height = 0, depth = 0, colour_type = 0;
    // Each entry is 0xRRGGBB, the form of some_colours, so that the two compare directly.
    std::vector<uint32_t> palette;
    std::vector<uint8_t> pixels;  // one index a byte
    bool has_shape = false;
    // These hold values from the file only when has_shape is true.
    png_uint_32 across = 0, down = 0;
    int unit = -1;
};

// Returns the finished file's bytes. The checks are EXPECTs because ASSERT cannot be used in a
// function that returns a value.
std::vector<uint8_t> written_bytes(png_encoder& encoder, const std::vector<uint8_t>& pixels,
                                   int width, int height, png_pixel_shape shape)
{
    // The file has no name to clean up and is gone after fclose. Only its descriptor is used, so
    // stdio's buffer stays out of the way.
    FILE* file = std::tmpfile();
    std::string why;
    bool written = write_png(encoder, fileno(file), pixels.data(), width, height, some_colours,
                             shape, why);
    EXPECT_TRUE(written) << why;
    // Seeking to the end gives the size. The pread below names its own offset, so the moved
    // position does not matter.
    std::vector<uint8_t> bytes(size_t(lseek(fileno(file), 0, SEEK_END)));
    EXPECT_EQ(pread(fileno(file), bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    std::fclose(file);
    return bytes;
}

// A cursor over bytes it does not own; the vector must outlive the decoding.
struct byte_source {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// libpng's read callback must deliver exactly the length asked for. When too little is left,
// png_error does not return but jumps to the setjmp in decode.
void read_from(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<byte_source*>(png_get_io_ptr(png));
    if (source->at + length > source->bytes->size())
        png_error(png, "cut short");
    std::copy_n(source->bytes->data() + source->at, length, out);
    source->at += length;
}

bool decode(const std::vector<uint8_t>& bytes, decoded& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    byte_source source{&bytes, 0};
    // Must be set before the first call that reads, as libpng's errors jump back here. What was
    // already stored in out then stays there, so it means something only when decode returns true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, read_from);
    png_read_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.depth = png_get_bit_depth(png, info);
    out.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count))
        for (int i = 0; i < count; ++i)
            out.palette.push_back(uint32_t(colours[i].red) << 16 | uint32_t(colours[i].green) << 8 |
                                  colours[i].blue);
    int unit = 0;
    out.has_shape = png_get_pHYs(png, info, &out.across, &out.down, &unit) != 0;
    out.unit = unit;
    // Must come before the rows are read. Without it a four-bit row would arrive with two indices
    // to a byte, filling only half of its place in out.pixels.
    png_set_packing(png);  // one index a byte
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, &out.pixels[size_t(y) * size_t(out.width)], nullptr);
    // Reads on to the end chunk, so a file that stops after its last row is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Pictures written and read back by libpng: the same indices and colours,
// and the pixels' shape where one is given.
struct picture_case {
    const char* label;
    int width, height;
    png_pixel_shape shape;
};

void PrintTo(const picture_case& c, std::ostream* out)
{
    *out << c.label;
}

class written_picture : public testing::TestWithParam<picture_case> {};

TEST_P(written_picture, reads_back_as_four_bit_indices_with_its_palette_and_shape)
{
    const picture_case& c = GetParam();
    std::vector<uint8_t> pixels = noise(c.width, c.height, 7);
    encoder_ptr encoder(png_encoder_new(640, 480));
    ASSERT_TRUE(encoder);
    decoded image;
    ASSERT_TRUE(decode(written_bytes(*encoder, pixels, c.width, c.height, c.shape), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.depth, 4);
    EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
    // The full palette is expected even from a picture that uses few of its colours, such as the
    // single pixel.
    EXPECT_EQ(image.palette, std::vector<uint32_t>(some_colours, some_colours + 16));
    EXPECT_EQ(image.pixels, pixels);
    // A shape with zero across stands for none, and then the file must have no pHYs chunk at all.
    EXPECT_EQ(image.has_shape, c.shape.across != 0);
    if (image.has_shape) {
        EXPECT_EQ(image.across, c.shape.across);
        EXPECT_EQ(image.down, c.shape.down);
        // The numbers give only a ratio of pixels across and down, not a real size.
        EXPECT_EQ(image.unit, PNG_RESOLUTION_UNKNOWN);
    }
}

INSTANTIATE_TEST_SUITE_P(
    table, written_picture,
    testing::Values(picture_case{"vga_screen_square_pixels", 640, 480, shape_at_4_3(640, 480)},
                    picture_case{"ega_screen_tall_pixels", 640, 350, shape_at_4_3(640, 350)},
                    // Larger than the encoder was made for, and an odd width:
                    // the last pixel of a row alone in its byte.
                    picture_case{"text_screen_no_shape", 721, 400, png_pixel_shape{0, 0}},
                    picture_case{"one_pixel", 1, 1, png_pixel_shape{0, 0}}),
    [](const testing::TestParamInfo<picture_case>& info) { return std::string(info.param.label); });

TEST(pixel_shape, ega_pixels_are_taller_than_wide_so_that_640_by_350_shows_at_4_3)
{
    png_pixel_shape ega = shape_at_4_3(640, 350);
    // pHYs counts pixels per unit length, so the narrower direction has the larger number. For 4:3
    // the ratio is 3 * 640 to 4 * 350, which is 1920 to 1400, or 48 to 35 in lowest terms.
    EXPECT_EQ(ega.across, 48u);
    EXPECT_EQ(ega.down, 35u);
    png_pixel_shape vga = shape_at_4_3(640, 480);
    EXPECT_EQ(vga.across, vga.down);
}

TEST(png_encoder, a_picture_is_written_the_same_whatever_the_encoder_wrote_before)
{
    encoder_ptr fresh(png_encoder_new(640, 480));
    encoder_ptr used(png_encoder_new(640, 480));
    ASSERT_TRUE(fresh && used);
    std::vector<uint8_t> picture = noise(640, 350, 3);
    // First a larger picture, then a tiny one with an odd width and no shape, so that leftovers of
    // either size or of the shape would show as differing bytes below.
    written_bytes(*used, noise(640, 480, 5), 640, 480, png_pixel_shape{1, 1});
    written_bytes(*used, noise(3, 2, 9), 3, 2, png_pixel_shape{0, 0});
    EXPECT_EQ(written_bytes(*used, picture, 640, 350, shape_at_4_3(640, 350)),
              written_bytes(*fresh, picture, 640, 350, shape_at_4_3(640, 350)));
}

}  // namespace
