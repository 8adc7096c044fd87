// Where a key press goes: a key into the keyboard buffer, a hotkey to the
// machine, which carries it out at once.
#pragma once
#include "pc_keys.h"

void deliver_key(const key_press& press);
