// Turns the bytes a terminal sends into PC keys: escape sequences of the
// arrow, editing and function keys become extended keys with their scan
// codes (the machine's hotkeys are told as such), UTF-8 characters become
// PC character codes. A lone ESC is told from the start of a sequence by a
// short quiet moment; a sequence that is unknown is dropped whole, one cut
// off is dropped without taking the keys after it.
#pragma once
#include <cstdint>

#include "pc_keys.h"

constexpr int64_t escape_quiet_ms = 40;

enum class decoder_state : uint8_t { ground, escape, csi, ss3, linux_fkey, utf8 };

struct term_decoder {
    decoder_state state = decoder_state::ground;
    int64_t last_byte_ms = 0;
    char params[16] = {};
    int param_length = 0;
    bool unusable = false;  // overlong or intermediate bytes: cannot be a key
    uint32_t code_point = 0;
    int utf8_left = 0;
};

// Takes each key, or hotkey, as it is told.
using key_sink = void (*)(const key_press& press);

// One byte that arrived at now_ms. A sequence held and quiet for
// escape_quiet_ms before it is settled first.
void decoder_feed(term_decoder& decoder, uint8_t byte, int64_t now_ms, key_sink sink);

// Settles a sequence that has been quiet for escape_quiet_ms.
void decoder_tick(term_decoder& decoder, int64_t now_ms, key_sink sink);

// When decoder_tick must run next to settle what is held; -1 when nothing is.
int64_t decoder_deadline(const term_decoder& decoder);
