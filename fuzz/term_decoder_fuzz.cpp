// The terminal key decoder under any bytes at any pace. The input is a list
// of byte pairs: the first gives the quiet time before the byte (its low
// seven bits, in ms) and, with its top bit, a wake-up of the key loop
// (decoder_tick) at that moment; the second is the byte the terminal sends.
//
// What must hold: every key is one a PC keyboard gives; a lone ESC that is
// followed by quiet is ESC, the next key; a printable byte that comes when
// nothing is held, or after quiet, arrives as itself; a held sequence is
// settled once quiet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "keys/term_decoder.h"

namespace {

std::vector<pc_key> keys;

// A hotkey of the machine's is kept as 0,0, which no PC key is.
void collect(const key_press& press)
{
    if (press.action != hotkey::none && !is_nothing(press))
        keys.push_back(pc_key{0, 0});
    else
        keys.push_back(press.key);
}

bool hotkey_taken(pc_key key)
{
    return key.code == 0 && key.scan == 0;
}

// The extended keys a PC keyboard gives (scan codes with character code 0):
// Ctrl+@, Alt+Esc, Alt+Backspace, Shift+Tab, Alt with a letter or a digit,
// F1 to F12 plain and with Shift, Ctrl or Alt, the grey keys plain and with
// Ctrl or Alt, Ctrl and Alt with Tab, the keypad's with Ctrl or Alt.
bool legal_scan(uint8_t scan)
{
    static const uint8_t legal[] = {
        1,   3,   14,  15,                                 // Alt+Esc, Ctrl+@, Alt+BS, Shift+Tab
        16,  17,  18,  19,  20,  21,  22,  23,  24,  25,   // Alt+Q..P
        30,  31,  32,  33,  34,  35,  36,  37,  38,        // Alt+A..L
        44,  45,  46,  47,  48,  49,  50,                  // Alt+Z..M
        59,  60,  61,  62,  63,  64,  65,  66,  67,  68,   // F1..F10
        71,  72,  73,  75,  77,  79,  80,  81,  82,  83,   // grey keys
        84,  85,  86,  87,  88,  89,  90,  91,  92,  93,   // Shift+F1..F10
        94,  95,  96,  97,  98,  99,  100, 101, 102, 103,  // Ctrl+F1..F10
        104, 105, 106, 107, 108, 109, 110, 111, 112, 113,  // Alt+F1..F10
        115, 116, 117, 118, 119, 132,                      // Ctrl+grey keys
        133, 134, 135, 136, 137, 138, 139, 140,            // F11, F12 and modified
        141, 145, 146, 147,                                // Ctrl+Up, Down, Ins, Del
        151, 152, 153, 155, 157, 159, 160, 161, 162, 163,  // Alt+grey keys
        120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,  // Alt+1..0, Alt+-
        131, 148, 165,                                          // Alt+=, Ctrl+Tab, Alt+Tab
        55,  74,  78,  142, 143, 144, 149, 150, 164,            // the keypad's
    };
    for (uint8_t l : legal)
        if (l == scan)
            return true;
    return false;
}

bool legal(pc_key key)
{
    if (hotkey_taken(key))
        return true;
    if (key.code != 0)
        return key.scan == 0;  // a character, 1 to 255
    return legal_scan(key.scan);
}

[[noreturn]] void fail(const char* what, size_t at)
{
    std::fprintf(stderr, "term_decoder: %s (byte pair %zu)\n", what, at);
    std::abort();
}

bool printable(uint8_t byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    term_decoder decoder;
    int64_t now = 1000;
    int64_t lone_escape_at = -1;  // when a byte ESC was taken, until the next byte
    for (size_t i = 0; i + 1 < size; i += 2) {
        int64_t gap = data[i] & 0x7F;
        bool wake = data[i] & 0x80;
        uint8_t byte = data[i + 1];
        now += gap;
        bool quiet = decoder_deadline(decoder) >= 0 && now >= decoder_deadline(decoder);
        bool nothing_held = decoder_deadline(decoder) < 0;
        keys.clear();
        if (wake) {
            decoder_tick(decoder, now, collect);
            if (quiet && decoder_deadline(decoder) != -1)
                fail("a sequence is still held after the quiet moment", i / 2);
            if (!quiet && !keys.empty())
                fail("a key before the quiet moment", i / 2);
        }
        decoder_feed(decoder, byte, now, collect);
        for (const pc_key& key : keys)
            if (!legal(key))
                fail("a key no PC keyboard gives", i / 2);
        if (keys.size() > 2)
            fail("more than two keys from one byte", i / 2);
        if (lone_escape_at >= 0 && now - lone_escape_at >= escape_quiet_ms &&
            (keys.empty() || keys[0].code != 27 || keys[0].scan != 0))
            fail("a lone ESC followed by quiet did not become ESC", i / 2);
        if (printable(byte) && (nothing_held || quiet) &&
            (keys.empty() || keys.back().code != byte || keys.back().scan != 0))
            fail("a printable byte did not arrive", i / 2);
        if (printable(byte) && nothing_held && keys.size() != 1)
            fail("a printable byte with nothing held gave more than itself", i / 2);
        if (decoder_deadline(decoder) >= 0 && decoder_deadline(decoder) != now + escape_quiet_ms)
            fail("the deadline is not a quiet moment after the last byte", i / 2);
        lone_escape_at = byte == 0x1B ? now : -1;
    }
    // The terminal falls quiet: whatever is held is settled.
    keys.clear();
    decoder_tick(decoder, now + escape_quiet_ms, collect);
    if (decoder_deadline(decoder) != -1)
        fail("a sequence is still held at the end", size / 2);
    if (lone_escape_at >= 0 && (keys.size() != 1 || keys[0].code != 27 || keys[0].scan != 0))
        fail("a lone ESC at the end did not become ESC", size / 2);
    for (const pc_key& key : keys)
        if (!legal(key))
            fail("a key no PC keyboard gives", size / 2);
    return 0;
}
