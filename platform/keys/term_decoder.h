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

// One byte read at now_ms. It belongs to the sequence held, however long
// that has waited: only the reader knows whether the terminal was quiet in
// between, and settles with decoder_tick when it was.
void decoder_feed(term_decoder& decoder, uint8_t byte, int64_t now_ms, key_sink sink);

// Settles a sequence that has been quiet for escape_quiet_ms.
void decoder_tick(term_decoder& decoder, int64_t now_ms, key_sink sink);

// When decoder_tick must run next to settle what is held; -1 when nothing is.
int64_t decoder_deadline(const term_decoder& decoder);

// Reads what the terminal has sent into bytes (at most room of them): how
// many, 0 when nothing is waiting now, -1 when the input has ended.
using byte_reader = long (*)(uint8_t* bytes, unsigned long room);

// Everything waiting is read at now_ms and decoded, reads of any size;
// then, with nothing left waiting, a sequence quiet long enough is
// settled. Bytes already waiting belong to the sequence in progress, so a
// sequence split across reads, or read late, is still one key. False when
// the input ended.
bool decoder_take_waiting(term_decoder& decoder, int64_t now_ms, byte_reader read, key_sink sink);
