/*
 * Checks that the key buffer gives keys back in order, refuses one when it is full, and can be
 * emptied at once.
 */
#include <gtest/gtest.h>

#include "keys/key_buffer.h"

namespace {

TEST(key_buffer, holds_fifteen_keys_in_order_and_drops_the_sixteenth)
{
    key_buffer_clear();
    for (int i = 1; i <= key_buffer_capacity; ++i)
        EXPECT_TRUE(key_buffer_push(pc_key{uint8_t('a' + i), 0}));
    EXPECT_TRUE(key_buffer_full());
    EXPECT_FALSE(key_buffer_push(pc_key{'!', 0}));
    pc_key key;
    for (int i = 1; i <= key_buffer_capacity; ++i) {
        ASSERT_TRUE(key_buffer_pop(key));
        EXPECT_EQ(key.code, 'a' + i);
    }
    EXPECT_FALSE(key_buffer_pop(key)) << "the dropped key never appears";
    EXPECT_TRUE(key_buffer_empty());
}

TEST(key_buffer, keeps_working_across_the_ring_boundary)
{
    key_buffer_clear();
    pc_key key;
    // Forty keys, one at a time, are more than twice the capacity of fifteen, so the positions
    // inside the buffer have to wrap round while it stays nearly empty.
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(key_buffer_push(pc_key{0, uint8_t(round)}));
        ASSERT_TRUE(key_buffer_pop(key));
        EXPECT_EQ(key.code, 0);
        EXPECT_EQ(key.scan, round);
    }
    key_buffer_push(pc_key{'x', 0});
    key_buffer_clear();
    EXPECT_TRUE(key_buffer_empty());
}

}  // namespace
