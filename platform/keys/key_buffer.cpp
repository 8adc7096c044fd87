#include "key_buffer.h"

// One slot more than the capacity, as the BIOS ring keeps one free.
static pc_key ring[key_buffer_capacity + 1];
static int head = 0;
static int tail = 0;

static int next(int index)
{
    return (index + 1) % (key_buffer_capacity + 1);
}

bool key_buffer_push(pc_key key)
{
    if (next(tail) == head)
        return false;
    ring[tail] = key;
    tail = next(tail);
    return true;
}

bool key_buffer_pop(pc_key& key)
{
    if (head == tail)
        return false;
    key = ring[head];
    head = next(head);
    return true;
}

bool key_buffer_empty()
{
    return head == tail;
}

void key_buffer_clear()
{
    head = tail;
}

bool key_buffer_full()
{
    return next(tail) == head;
}
