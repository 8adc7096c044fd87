// Where a key press goes: a key into the keyboard buffer, a hotkey into
// the machine's queue, which it empties between its own steps.
#pragma once
#include "pc_keys.h"

void deliver_key(const key_press& press);
