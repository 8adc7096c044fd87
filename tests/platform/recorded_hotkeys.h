// The hotkeys that reached the machine, in order, in place of their actions.
#pragma once
#include <vector>

#include "keys/hotkeys.h"

extern std::vector<hotkey> hotkeys_run;
