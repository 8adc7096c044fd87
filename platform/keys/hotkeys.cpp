#include "hotkeys.h"

static hotkey waiting[hotkey_queue_capacity];
static int first = 0;
static int count = 0;

bool hotkey_push(hotkey key)
{
    if (count == hotkey_queue_capacity)
        return false;
    waiting[(first + count) % hotkey_queue_capacity] = key;
    ++count;
    return true;
}

bool hotkey_pop(hotkey& key)
{
    if (count == 0)
        return false;
    key = waiting[first];
    first = (first + 1) % hotkey_queue_capacity;
    --count;
    return true;
}
