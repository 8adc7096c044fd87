// keys: the PC keyboard. Every key source (standard input, a window)
// turns what it gets into PC keys through one table and delivers them:
// keys into the BIOS's buffer, the machine's hotkeys into their queue.
//   key_buffer.h     the BIOS keyboard buffer, 15 keys
//   pc_keys.h        the PC key table, with its modifiers and hotkeys
//   key_delivery.h   where a key press goes
//   hotkeys.h        the machine's own keys, queued
//   stdin_keys.h     keys from standard input: a terminal or plain bytes
#pragma once

#include "keys/hotkeys.h"
#include "keys/key_buffer.h"
#include "keys/key_delivery.h"
#include "keys/pc_keys.h"
#include "keys/stdin_keys.h"
