// The browser's stand-in for libdeflate: what it stores, zlib reads back
// byte for byte, across the stored blocks' 65535-byte limit; its CRC-32 is
// zlib's.
#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

#include "screen/stored_deflate/libdeflate.h"

namespace {

std::vector<uint8_t> bytes_of(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The second term shifts the pattern, which would otherwise repeat every 256 bytes: byte 256
    // is 1 where byte 0 is 0.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 7 + i / 251);
    return bytes;
}

TEST(stored_deflate, zlib_reads_back_what_it_stores)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    // Nothing, one byte, exactly one full block, one byte more, which needs a second block, and
    // 154080 bytes, which need three.
    for (size_t size : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(153600 + 480)}) {
        std::vector<uint8_t> in = bytes_of(size);
        std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, size));
        size_t length = libdeflate_zlib_compress(c, in.data(), size, out.data(), out.size());
        ASSERT_GT(length, 0u) << size;
        // The spare byte keeps the buffer from being empty at size 0, and lets one byte too many
        // show up in the comparison.
        std::vector<uint8_t> back(size + 1);
        uLongf back_size = uLongf(back.size());
        ASSERT_EQ(uncompress(back.data(), &back_size, out.data(), uLong(length)), Z_OK) << size;
        back.resize(back_size);
        EXPECT_EQ(back, in) << size;
    }
    libdeflate_free_compressor(c);
}

TEST(stored_deflate, gives_nothing_where_the_room_is_too_small)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    std::vector<uint8_t> in = bytes_of(1000);
    // One byte short must already fail, so this also holds the bound to the exact size needed for
    // 1000 bytes.
    std::vector<uint8_t> out(libdeflate_zlib_compress_bound(c, in.size()) - 1);
    EXPECT_EQ(libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size()), 0u);
}

TEST(stored_deflate, its_crc_is_zlibs)
{
    std::vector<uint8_t> in = bytes_of(5000);
    EXPECT_EQ(libdeflate_crc32(0, in.data(), in.size()), crc32(0, in.data(), uInt(in.size())));
    // A CRC can be taken in pieces: the result for the first 100 bytes is the starting value for
    // the other 4900.
    uint32_t part = libdeflate_crc32(0, in.data(), 100);
    EXPECT_EQ(libdeflate_crc32(part, in.data() + 100, in.size() - 100),
              crc32(0, in.data(), uInt(in.size())));
}

}  // namespace
