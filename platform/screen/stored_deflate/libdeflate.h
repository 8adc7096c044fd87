// The few calls of libdeflate that the PNG writer makes, for a build where
// there is no libdeflate (the browser's): the rows are stored in the zlib
// stream as they are, not compressed, which every PNG reader takes. A
// screenshot of the page is a download of a few hundred kilobytes.
#pragma once
#include <cstddef>
#include <cstdint>

struct libdeflate_compressor;

libdeflate_compressor* libdeflate_alloc_compressor(int level);
void libdeflate_free_compressor(libdeflate_compressor* compressor);
size_t libdeflate_zlib_compress_bound(libdeflate_compressor* compressor, size_t size);
size_t libdeflate_zlib_compress(libdeflate_compressor* compressor, const void* in, size_t size,
                                void* out, size_t room);
uint32_t libdeflate_crc32(uint32_t crc, const void* data, size_t size);
void libdeflate_set_memory_allocator(void* (*allocate)(size_t), void (*release)(void*));
