// The machine's hotkeys, recorded instead of carried out.
#include "recorded_hotkeys.h"

std::vector<hotkey> hotkeys_run;

void run_hotkey(hotkey key)
{
    hotkeys_run.push_back(key);
}
