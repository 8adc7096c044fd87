#include "picture_kitty.h"

#include "decimal_text.h"

#include <string>

#include "screen/screen.h"

namespace {

// The picture as a PNG, in the same 4-bit form as saved pictures; the
// encoder grows to the largest picture sent and is kept for the next.
png_encoder* kitty_encoder = nullptr;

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

void append_kitty(const uint8_t* pixels, int width, int height, const uint32_t rgb[16], int cols,
                  int rows, std::string& out)
{
    if (!kitty_encoder)
        kitty_encoder = png_encoder_new(width, height);
    size_t size = 0;
    std::string why;
    const uint8_t* png = kitty_encoder ? encode_png(*kitty_encoder, pixels, width, height, rgb,
                                                    {0, 0}, size, why)
                                       : nullptr;
    if (!png)
        return;  // no memory for it: the frame is not sent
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
