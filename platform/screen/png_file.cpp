#include "png_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <mutex>
#include <new>
#include <unistd.h>
#include <vector>

#include "host/host.h"

struct png_encoder {
    libdeflate_compressor* compressor = nullptr;
    std::vector<uint8_t> rows;  // a filter byte, then two pixels a byte, row by row
    std::vector<uint8_t> file;  // the whole PNG
};

static size_t row_bytes(int width)
{
    return size_t(width + 1) / 2 + 1;
}

static size_t rows_size(int width, int height)
{
    return row_bytes(width) * size_t(height);
}

// Everything but the compressed rows: signature, IHDR, PLTE, pHYs, the
// IDAT's length, type and CRC, IEND.
constexpr size_t chunks_size = 8 + 25 + 60 + 21 + 12 + 12;

static size_t file_size_at_most(png_encoder& e, size_t rows)
{
    return chunks_size + libdeflate_zlib_compress_bound(e.compressor, rows);
}

// The rows, packed, into e.rows.
static void pack(png_encoder& e, const uint8_t* pixels, int width, int height)
{
    size_t bytes = row_bytes(width);
    for (int y = 0; y < height; ++y) {
        uint8_t* out = &e.rows[bytes * size_t(y)];
        const uint8_t* in = pixels + size_t(y) * size_t(width);
        *out++ = 0;  // no filter: line art compresses better without
        for (int x = 0; x + 1 < width; x += 2)
            *out++ = uint8_t((in[x] & 15) << 4 | (in[x + 1] & 15));
        if (width & 1)
            *out = uint8_t((in[width - 1] & 15) << 4);
    }
}

// The packed rows compressed to out, as a zlib stream: its length, 0 if
// it did not fit.
static size_t compress_rows(png_encoder& e, size_t length, uint8_t* out, size_t room)
{
    return libdeflate_zlib_compress(e.compressor, e.rows.data(), length, out, room);
}

static bool make_room(png_encoder& e, int width, int height)
{
    size_t rows = rows_size(width, height);
    try {
        if (e.rows.size() < rows)
            e.rows.resize(rows);
        size_t file = file_size_at_most(e, rows);
        if (e.file.size() < file)
            e.file.resize(file);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The compressor's memory is all touched when it is made: a first picture
// uses only part of it, and the rest would come into use picture by
// picture as the figures grow denser.
static void* touched_memory(size_t size)
{
    // A byte written on every page, through volatile: a plain memset after
    // malloc may be made a calloc, which touches nothing.
    auto* memory = static_cast<volatile unsigned char*>(std::malloc(size));
    if (memory && size > 0) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        for (size_t at = 0; at < size; at += page)
            memory[at] = 0;
        memory[size - 1] = 0;
    }
    return const_cast<unsigned char*>(memory);
}

static std::once_flag allocator_set;

png_encoder* png_encoder_new(int width, int height)
{
    std::call_once(allocator_set,
                   [] { libdeflate_set_memory_allocator(touched_memory, std::free); });
    png_encoder* e = new (std::nothrow) png_encoder;
    if (!e)
        return nullptr;
    // Level 1: smaller than zlib's level 6 was at 8 bits a pixel, and about
    // ten times as fast.
    e->compressor = libdeflate_alloc_compressor(1);
    if (!e->compressor) {
        delete e;
        return nullptr;
    }
    if (!make_room(*e, width, height)) {
        png_encoder_free(e);
        return nullptr;
    }
    size_t rows = rows_size(width, height);
    compress_rows(*e, rows, e->file.data(), e->file.size());
    return e;
}

void png_encoder_free(png_encoder* encoder)
{
    if (!encoder)
        return;
    libdeflate_free_compressor(encoder->compressor);
    delete encoder;
}

static uint32_t common_divisor(uint32_t a, uint32_t b)
{
    while (b) {
        uint32_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

png_pixel_shape shape_at_4_3(int width, int height)
{
    // Pixels across a unit go as the width over 4, down as the height over 3.
    uint32_t across = uint32_t(width) * 3, down = uint32_t(height) * 4;
    uint32_t divisor = common_divisor(across, down);
    if (divisor == 0)
        return {0, 0};
    return {across / divisor, down / divisor};
}

static uint8_t* put_u32(uint8_t* at, uint32_t v)
{
    *at++ = uint8_t(v >> 24);
    *at++ = uint8_t(v >> 16);
    *at++ = uint8_t(v >> 8);
    *at++ = uint8_t(v);
    return at;
}

// A chunk starts with its length and type; close_chunk puts in the length
// and appends the CRC once its data follow.
static uint8_t* open_chunk(uint8_t* at, const char* type)
{
    at = put_u32(at, 0);
    std::memcpy(at, type, 4);
    return at + 4;
}

static uint8_t* close_chunk(uint8_t* start, uint8_t* end)
{
    uint32_t length = uint32_t(end - start - 8);
    put_u32(start, length);
    return put_u32(end, libdeflate_crc32(0, start + 4, length + 4));
}

static uint8_t* put_header(uint8_t* at, int width, int height, const uint32_t rgb[16],
                           png_pixel_shape shape)
{
    static const uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::memcpy(at, signature, sizeof signature);
    at += sizeof signature;
    uint8_t* chunk = at;
    at = open_chunk(at, "IHDR");
    at = put_u32(at, uint32_t(width));
    at = put_u32(at, uint32_t(height));
    *at++ = 4;  // bits a pixel
    *at++ = 3;  // colours from the palette
    *at++ = 0;  // deflate
    *at++ = 0;  // filtered row by row
    *at++ = 0;  // not interlaced
    at = close_chunk(chunk, at);
    chunk = at;
    at = open_chunk(at, "PLTE");
    for (int i = 0; i < 16; ++i) {
        *at++ = uint8_t(rgb[i] >> 16);
        *at++ = uint8_t(rgb[i] >> 8);
        *at++ = uint8_t(rgb[i]);
    }
    at = close_chunk(chunk, at);
    if (shape.across && shape.down) {
        chunk = at;
        at = open_chunk(at, "pHYs");
        at = put_u32(at, shape.across);
        at = put_u32(at, shape.down);
        *at++ = 0;  // the unit unknown: a shape only
        at = close_chunk(chunk, at);
    }
    return at;
}

static bool write_all(int fd, const uint8_t* data, size_t length, std::string& why)
{
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = error_text(n < 0 ? errno : EIO);
            return false;
        }
        data += n;
        length -= size_t(n);
    }
    return true;
}

const uint8_t* encode_png(png_encoder& e, const uint8_t* pixels, int width, int height,
                          const uint32_t rgb[16], png_pixel_shape shape, size_t& size,
                          std::string& why)
{
    if (!make_room(e, width, height)) {
        why = "out of memory";
        return nullptr;
    }
    pack(e, pixels, width, height);
    uint8_t* start = e.file.data();
    uint8_t* at = put_header(start, width, height, rgb, shape);
    uint8_t* chunk = at;
    at = open_chunk(at, "IDAT");
    size_t room = e.file.size() - size_t(at - start) - 12 - 4;
    size_t compressed = compress_rows(e, rows_size(width, height), at, room);
    if (compressed == 0) {
        why = "the compressor failed";
        return nullptr;
    }
    at += compressed;
    at = close_chunk(chunk, at);
    chunk = at;
    at = open_chunk(at, "IEND");
    at = close_chunk(chunk, at);
    size = size_t(at - start);
    return start;
}

bool write_png(png_encoder& e, int fd, const uint8_t* pixels, int width, int height,
               const uint32_t rgb[16], png_pixel_shape shape, std::string& why)
{
    size_t size = 0;
    const uint8_t* png = encode_png(e, pixels, width, height, rgb, shape, size, why);
    return png && write_all(fd, png, size, why);
}
