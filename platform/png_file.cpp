#include "png_file.h"

#include <cerrno>
#include <cstring>
#include <png.h>
#include <unistd.h>

// Where the encoded bytes go: gathered into large writes, and the reason
// kept when the picture cannot be finished.
struct png_sink {
    int fd;
    int write_error;    // errno of the write that failed, or 0
    char message[128];  // libpng's complaint otherwise
    size_t used;
    unsigned char buffer[64 * 1024];
};

static png_sink sink;

static bool write_all(const unsigned char* data, size_t length)
{
    while (length > 0) {
        ssize_t n = write(sink.fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            sink.write_error = n < 0 ? errno : EIO;
            return false;
        }
        data += n;
        length -= size_t(n);
    }
    return true;
}

static bool flush_sink()
{
    size_t used = sink.used;
    sink.used = 0;
    return write_all(sink.buffer, used);
}

static bool put(const unsigned char* data, size_t length)
{
    if (sink.used + length > sizeof sink.buffer && !flush_sink())
        return false;
    if (length >= sizeof sink.buffer)
        return write_all(data, length);
    std::memcpy(sink.buffer + sink.used, data, length);
    sink.used += length;
    return true;
}

// libpng's callbacks. Its errors end in a jump back to write_png, over
// frames that hold nothing to destroy.
extern "C" {
static void on_error(png_structp png, png_const_charp message)
{
    std::strncpy(sink.message, message, sizeof sink.message - 1);
    sink.message[sizeof sink.message - 1] = '\0';
    png_longjmp(png, 1);
}

static void on_warning(png_structp, png_const_charp)
{
    // Nothing the user could act on: the picture is still written.
}

static void on_write(png_structp png, png_bytep data, size_t length)
{
    if (!put(data, length))
        png_error(png, "write failed");
}

static void on_flush(png_structp)
{
}
}

bool write_png(int fd, const uint8_t* pixels, int width, int height, const uint32_t rgb[16],
               std::string& why)
{
    sink.fd = fd;
    sink.write_error = 0;
    sink.message[0] = '\0';
    sink.used = 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error,
                                              on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        why = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        why = sink.write_error ? std::strerror(sink.write_error)
                               : std::string("the PNG encoder failed: ") + sink.message;
        return false;
    }
    png_set_write_fn(png, nullptr, on_write, on_flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i].red = png_byte(rgb[i] >> 16);
        colours[i].green = png_byte(rgb[i] >> 8);
        colours[i].blue = png_byte(rgb[i]);
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + y * width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (!flush_sink()) {
        why = std::strerror(sink.write_error);
        return false;
    }
    return true;
}
