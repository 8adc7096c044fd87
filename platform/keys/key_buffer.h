// The BIOS keyboard buffer: a FIFO of at most 15 keys; a key that arrives
// when it is full is dropped.
#pragma once
#include <cstdint>

struct pc_key {
    uint8_t code;  // character code; 0 for an extended key
    uint8_t scan;  // an extended key's scan code
};

constexpr int key_buffer_capacity = 15;

// False when the buffer was full and the key was dropped.
bool key_buffer_push(pc_key key);
bool key_buffer_pop(pc_key& key);
bool key_buffer_empty();
bool key_buffer_full();
void key_buffer_clear();
