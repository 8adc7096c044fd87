// The BIOS key buffer under any run of pushes, pops and clears, against a
// model: a FIFO of at most 15 keys that drops a key arriving when full.
// Each input byte is one operation: its low two bits choose push (taking
// the key from the byte itself), pop, clear or a look at empty/full.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "keys/key_buffer.h"

namespace {

[[noreturn]] void fail(const char* what, size_t at)
{
    std::fprintf(stderr, "key_buffer: %s (operation %zu)\n", what, at);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    key_buffer_clear();
    std::deque<pc_key> model;
    for (size_t i = 0; i < size; ++i) {
        uint8_t op = data[i] & 3;
        uint8_t value = uint8_t(data[i] >> 2);
        if (op == 0) {
            // Characters and extended keys alike.
            pc_key key = value & 1 ? pc_key{0, uint8_t(value >> 1)} : pc_key{uint8_t(value | 1), 0};
            bool taken = key_buffer_push(key);
            bool room = model.size() < size_t(key_buffer_capacity);
            if (taken != room)
                fail(room ? "a key refused with room left" : "a key taken when full", i);
            if (room)
                model.push_back(key);
        } else if (op == 1) {
            pc_key key{0xEE, 0xEE};
            bool got = key_buffer_pop(key);
            if (got != !model.empty())
                fail(got ? "a key from an empty buffer" : "no key from a buffer holding some", i);
            if (got) {
                if (key.code != model.front().code || key.scan != model.front().scan)
                    fail("keys out of order", i);
                model.pop_front();
            }
        } else if (op == 2) {
            key_buffer_clear();
            model.clear();
        }
        if (key_buffer_empty() != model.empty())
            fail("empty is wrong", i);
        if (key_buffer_full() != (model.size() == size_t(key_buffer_capacity)))
            fail("full is wrong", i);
    }
    return 0;
}
