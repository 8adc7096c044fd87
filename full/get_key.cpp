#include "get_key.h"

#include "keyboard.h"

int16_t get_key()
{
    int16_t c = read_raw_key();
    if (c == 0)
        return int16_t(extended_key_base + read_raw_key());
    if (c >= 'a' && c <= 'z')
        return int16_t(c - 32);
    return c;
}
