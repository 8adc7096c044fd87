#include <cstring>

#include "libdeflate.h"

// Nothing to keep between pictures: one stand-in serves every encoder.
struct libdeflate_compressor {};
static libdeflate_compressor the_compressor;

// A stored block holds at most 65535 bytes.
constexpr size_t block_most = 65535;

libdeflate_compressor* libdeflate_alloc_compressor(int)
{
    return &the_compressor;
}

void libdeflate_free_compressor(libdeflate_compressor*) {}

void libdeflate_set_memory_allocator(void* (*)(size_t), void (*)(void*)) {}

size_t libdeflate_zlib_compress_bound(libdeflate_compressor*, size_t size)
{
    size_t blocks = size / block_most + 1;
    return 2 + blocks * 5 + size + 4;  // header, block headers, the bytes, Adler-32
}

static uint32_t adler32(const uint8_t* data, size_t size)
{
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

size_t libdeflate_zlib_compress(libdeflate_compressor* compressor, const void* in, size_t size,
                                void* out, size_t room)
{
    if (room < libdeflate_zlib_compress_bound(compressor, size))
        return 0;
    const uint8_t* from = static_cast<const uint8_t*>(in);
    uint8_t* to = static_cast<uint8_t*>(out);
    *to++ = 0x78;  // deflate, 32 KB window
    *to++ = 0x01;  // no dictionary; the header's check
    size_t left = size;
    do {
        size_t length = left < block_most ? left : block_most;
        *to++ = left == length ? 1 : 0;  // the last block, or not; stored
        *to++ = uint8_t(length);
        *to++ = uint8_t(length >> 8);
        *to++ = uint8_t(~length);
        *to++ = uint8_t(~length >> 8);
        if (length > 0)
            std::memcpy(to, from, length);
        to += length;
        from += length;
        left -= length;
    } while (left > 0);
    uint32_t check = adler32(static_cast<const uint8_t*>(in), size);
    for (int shift = 24; shift >= 0; shift -= 8)
        *to++ = uint8_t(check >> shift);
    return size_t(to - static_cast<uint8_t*>(out));
}

uint32_t libdeflate_crc32(uint32_t crc, const void* data, size_t size)
{
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
