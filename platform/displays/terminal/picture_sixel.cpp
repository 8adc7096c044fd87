/*
 * Encodes a picture of colour indices as a sixel string, either whole, with optional black
 * padding, or as the pixels that differ from an earlier picture. Both go through one routine,
 * which writes the header and colour registers and then works down in bands of six rows. For each
 * band it first gathers a bit pattern per colour and column in a shared buffer, then writes the
 * colours found there one over another as run-length coded rows.
 */
#include "picture_sixel.h"

#include "decimal_text.h"

#include <cstring>
#include <vector>

namespace {

// Per band: each colour's six-pixel columns, 16 rows of width bytes.
std::vector<uint8_t> band_bits;

void append_run(std::string& out, uint8_t bits, int length)
{
    // Six bits, the lowest for the top row, map to the characters from '?' to '~': rows 0 and 2
    // set give 5, which is 'D'.
    char sixel = char('?' + bits);
    // A repeat such as !4D takes three bytes, so it is shorter only from a length of four.
    if (length > 3) {
        out += '!';
        append_decimal(out, uint32_t(length));
        out += sixel;
    } else {
        out.append(size_t(length), sixel);
    }
}

// One colour's row of a band, up to its last drawn column.
void append_colour_row(std::string& out, const uint8_t* bits, int width)
{
    // Empty columns at the end need no output, but those before a drawn one are sent as '?' to
    // move along the band.
    int end = width;
    while (end > 0 && bits[end - 1] == 0)
        --end;
    int x = 0;
    while (x < end) {
        int run = x + 1;
        while (run < end && bits[run] == bits[x])
            ++run;
        append_run(out, bits[x], run - x);
        x = run;
    }
}

}  // namespace

// The image, or with before only its pixels that differ from before's.
// Register 16 is black, for the padding round an image.
constexpr int pad_colour = 16;

static void append_bands(const uint8_t* pixels, const uint8_t* before, int width, int height,
                         const uint32_t rgb[16], std::string& out, int full_w = 0, int full_h = 0)
{
    int image_w = width, image_h = height;
    if (full_w > width)
        width = full_w;
    if (full_h > height)
        height = full_h;
    bool padded = width > image_w || height > image_h;
    // P2 = 1: bits left clear do not touch the screen. Raster attributes:
    // square pixels, the size.
    out += "\033P0;1;0q\"1;1;";
    append_decimal(out, uint32_t(width));
    out += ';';
    append_decimal(out, uint32_t(height));
    if (padded)
        out += "#16;2;0;0;0";
    for (int i = 0; i < 16; ++i) {
        out += '#';
        append_decimal(out, uint32_t(i));
        out += ";2";
        for (int shift = 16; shift >= 0; shift -= 8) {
            out += ';';
            // Sixel registers take percentages: 170 becomes (17000 + 127) / 255 = 67.
            append_decimal(out, uint32_t(int(((rgb[i] >> shift & 255) * 100 + 127) / 255)));
        }
    }
    // Seventeen rows, the last for the padding's register; width includes the padding by now.
    band_bits.resize(size_t(17) * size_t(width));
    for (int top = 0; top < height; top += 6) {
        std::memset(band_bits.data(), 0, band_bits.size());
        bool used[17] = {};
        int rows = height - top < 6 ? height - top : 6;
        for (int r = 0; r < rows; ++r) {
            int y = top + r;
            // The source rows keep the image's own width as their stride, not the padded one.
            size_t start = size_t(y) * size_t(image_w);
            const uint8_t* row = pixels + start;
            const uint8_t* old = before ? before + start : nullptr;
            for (int x = 0; x < width; ++x) {
                int c = pad_colour;
                if (x < image_w && y < image_h) {
                    if (old && old[x] == row[x])
                        continue;
                    c = row[x] & 15;
                }
                band_bits[size_t(c) * size_t(width) + size_t(x)] |= uint8_t(1 << r);
                used[c] = true;
            }
        }
        // Moves down a band even when the one before drew nothing, or later bands would land too
        // high.
        if (top > 0)
            out += '-';
        bool first = true;
        for (int c = 0; c < 17; ++c) {
            if (!used[c])
                continue;
            // Returns to the band's left edge so that the next colour is laid over the same six
            // rows.
            if (!first)
                out += '$';
            first = false;
            out += '#';
            append_decimal(out, uint32_t(c));
            append_colour_row(out, &band_bits[size_t(c) * size_t(width)], width);
        }
    }
    out += "\033\\";
}

void append_sixel(const uint8_t* pixels, int width, int height, const uint32_t rgb[16],
                  std::string& out, int full_w, int full_h)
{
    append_bands(pixels, nullptr, width, height, rgb, out, full_w, full_h);
}

void append_sixel_changes(const uint8_t* pixels, const uint8_t* before, int width, int height,
                          const uint32_t rgb[16], std::string& out)
{
    append_bands(pixels, before, width, height, rgb, out);
}
