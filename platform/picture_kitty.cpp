#include "picture_kitty.h"

#include "decimal_text.h"

#include <zlib.h>

#include <vector>

namespace {

struct png_state {
    z_stream stream{};
    bool ready = false;
    std::vector<uint8_t> packed;  // filter byte and two pixels a byte, row by row
    std::vector<uint8_t> png;
};

png_state kitty_png;

uint8_t* put_u32(uint8_t* at, uint32_t v)
{
    *at++ = uint8_t(v >> 24);
    *at++ = uint8_t(v >> 16);
    *at++ = uint8_t(v >> 8);
    *at++ = uint8_t(v);
    return at;
}

// Starts a chunk of the given type at at: its length and CRC are put in
// by close_chunk once its data follow.
uint8_t* open_chunk(uint8_t* at, const char* type)
{
    at = put_u32(at, 0);
    for (int i = 0; i < 4; ++i)
        *at++ = uint8_t(type[i]);
    return at;
}

uint8_t* close_chunk(uint8_t* start, uint8_t* end)
{
    uint32_t length = uint32_t(end - start - 8);
    put_u32(start, length);
    uLong crc = crc32(0, start + 4, uInt(length + 4));
    return put_u32(end, uint32_t(crc));
}

// A 4-bit palette PNG, no filter: the fastest that is still small for line
// art (long runs of one index compress well). Gives its size in s.png.
size_t encode_png(const uint8_t* pixels, int width, int height, const uint32_t rgb[16])
{
    png_state& s = kitty_png;
    if (!s.ready)
        s.ready = deflateInit(&s.stream, 1) == Z_OK;
    else
        deflateReset(&s.stream);
    size_t row_bytes = size_t(width + 1) / 2 + 1;
    s.packed.resize(row_bytes * size_t(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* out = &s.packed[row_bytes * size_t(y)];
        const uint8_t* in = pixels + size_t(y) * size_t(width);
        *out++ = 0;
        for (int x = 0; x + 1 < width; x += 2)
            *out++ = uint8_t((in[x] & 15) << 4 | (in[x + 1] & 15));
        if (width & 1)
            *out = uint8_t((in[width - 1] & 15) << 4);
    }
    uLong bound = s.ready ? deflateBound(&s.stream, uLong(s.packed.size())) : 0;
    size_t most = 8 + 25 + 60 + 12 + bound + 12;
    if (s.png.size() < most)
        s.png.resize(most);

    static const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    uint8_t* at = s.png.data();
    for (uint8_t b : signature)
        *at++ = b;
    uint8_t* chunk = at;
    at = open_chunk(at, "IHDR");
    at = put_u32(at, uint32_t(width));
    at = put_u32(at, uint32_t(height));
    *at++ = 4;  // bits a pixel
    *at++ = 3;  // palette colour
    *at++ = 0;
    *at++ = 0;
    *at++ = 0;
    at = close_chunk(chunk, at);
    chunk = at;
    at = open_chunk(at, "PLTE");
    for (int i = 0; i < 16; ++i) {
        *at++ = uint8_t(rgb[i] >> 16);
        *at++ = uint8_t(rgb[i] >> 8);
        *at++ = uint8_t(rgb[i]);
    }
    at = close_chunk(chunk, at);
    chunk = at;
    at = open_chunk(at, "IDAT");
    s.stream.next_in = s.packed.data();
    s.stream.avail_in = uInt(s.packed.size());
    s.stream.next_out = at;
    s.stream.avail_out = uInt(bound);
    if (s.ready)
        deflate(&s.stream, Z_FINISH);
    at += bound - s.stream.avail_out;
    at = close_chunk(chunk, at);
    chunk = at;
    at = open_chunk(at, "IEND");
    at = close_chunk(chunk, at);
    return size_t(at - s.png.data());
}

const char base64_digit[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void append_base64(const uint8_t* data, size_t n, std::string& out)
{
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += base64_digit[v >> 18];
        out += base64_digit[v >> 12 & 63];
        out += base64_digit[v >> 6 & 63];
        out += base64_digit[v & 63];
    }
    if (i < n) {
        uint32_t v = uint32_t(data[i]) << 16 | (i + 1 < n ? uint32_t(data[i + 1]) << 8 : 0);
        out += base64_digit[v >> 18];
        out += base64_digit[v >> 12 & 63];
        out += i + 1 < n ? base64_digit[v >> 6 & 63] : '=';
        out += '=';
    }
}

}  // namespace

void append_kitty(const uint8_t* pixels, int width, int height, const uint32_t rgb[16],
                  int cols, int rows, std::string& out)
{
    size_t size = encode_png(pixels, width, height, rgb);
    const uint8_t* png = kitty_png.png.data();
    // The protocol takes at most 4096 base64 bytes an escape: 3072 raw.
    const size_t piece = 3072;
    for (size_t at = 0; at < size; at += piece) {
        out += "\033_G";
        if (at == 0) {
            out += "a=T,f=100,i=1,p=1,q=2,C=1,c=";
            append_decimal(out, uint32_t(cols));
            out += ",r=";
            append_decimal(out, uint32_t(rows));
            out += ',';
        }
        out += at + piece < size ? "m=1;" : "m=0;";
        size_t n = size - at < piece ? size - at : piece;
        append_base64(png + at, n, out);
        out += "\033\\";
    }
}
