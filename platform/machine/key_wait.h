// Waiting for a key, as the program's reads do.
#pragma once
#include <cstdint>

// Rests until the keyboard buffer holds a key, or for at most timeout_ms
// (-1: no limit). When no key can ever come (standard input ended and no
// window open) or the user closes the window, the run ends as closing the
// window ends it.
void wait_for_key(int timeout_ms = -1);
