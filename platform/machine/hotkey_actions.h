// The machine's hotkeys carried out: the adapter's speed, a screenshot,
// the window's full screen, the break key.
#pragma once

#include "keys/keys.h"

void run_hotkey(hotkey key);
