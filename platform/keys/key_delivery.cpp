#include "key_delivery.h"

void deliver_key(const key_press& press)
{
    if (press.action != hotkey::none)
        hotkey_push(press.action);
    else if (!is_nothing(press))
        key_buffer_push(press.key);
}
