// The terminal key path under any bytes at any pace: what the terminal
// sends, and when the program wakes to read it, in reads of any size. The
// input is a list of steps, one a byte: with its top bit clear, the
// terminal sends the next (low six bits + 1) bytes of the input at once;
// with it set, the program wakes that many ms (low seven bits) later and
// takes what is waiting, the next byte of the input + 1 at most a read.
//
// What must hold: every key is one a PC keyboard gives; while the program
// never finds the terminal quiet for the quiet moment, the keys are those
// of the whole stream decoded at once, however it was cut; a lone ESC
// found quiet that long is ESC; a held sequence's deadline is a quiet
// moment after its last byte was read; the terminal falling quiet settles
// whatever is held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "keys/term_decoder.h"

namespace {

std::vector<pc_key> keys;

// A hotkey of the machine's is kept as 0,0, which no PC key is.
void keep_press(const key_press& press)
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
    std::fprintf(stderr, "term_decoder: %s (input byte %zu)\n", what, at);
    std::abort();
}

bool is_escape(const std::vector<pc_key>& got)
{
    return got.size() == 1 && got[0].code == 27 && got[0].scan == 0;
}

// The terminal's side: bytes sent, not yet read.
std::deque<uint8_t> waiting;
unsigned long read_size = 1;
int last_taken = -1;  // the last byte read, -1 before any

long take(uint8_t* bytes, unsigned long room)
{
    unsigned long n = waiting.size();
    if (n > room)
        n = room;
    if (n > read_size)
        n = read_size;
    for (unsigned long i = 0; i < n; ++i) {
        bytes[i] = waiting.front();
        waiting.pop_front();
    }
    if (n > 0)
        last_taken = bytes[n - 1];
    return long(n);
}

void check_keys(size_t at)
{
    for (const pc_key& key : keys)
        if (!legal(key))
            fail("a key no PC keyboard gives", at);
}

// The program wakes at now and takes what is waiting.
void wake(term_decoder& decoder, int64_t now, int64_t last_read, int64_t last_sent,
          bool& quiet_seen, std::vector<pc_key>& all, size_t at)
{
    bool nothing_waiting = waiting.empty();
    bool lone_escape = nothing_waiting && last_taken == 0x1B && decoder_deadline(decoder) >= 0 &&
                       now - last_read >= escape_quiet_ms;
    if (nothing_waiting && now - last_sent >= escape_quiet_ms)
        quiet_seen = true;
    keys.clear();
    if (!decoder_take_waiting(decoder, now, take, keep_press))
        fail("the input ended", at);
    check_keys(at);
    if (lone_escape && !is_escape(keys))
        fail("a lone ESC found quiet did not become ESC", at);
    if (lone_escape)
        last_taken = -1;
    if (decoder_deadline(decoder) >= 0 && waiting.empty() &&
        decoder_deadline(decoder) > now + escape_quiet_ms)
        fail("the deadline is past a quiet moment after the last read", at);
    all.insert(all.end(), keys.begin(), keys.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    term_decoder decoder;
    waiting.clear();
    last_taken = -1;
    std::vector<uint8_t> stream;  // every byte sent, in order
    std::vector<pc_key> all;      // every key, as the program took them
    int64_t now = 1000, last_read = -1000, last_sent = -1000;
    bool quiet_seen = false;  // the program found the terminal quiet a quiet moment
    size_t i = 0;
    while (i < size) {
        uint8_t step = data[i++];
        if (step & 0x80) {
            if (i >= size)
                break;
            read_size = static_cast<unsigned long>(data[i++]) + 1;
            now += step & 0x7F;
            size_t before = waiting.size();
            wake(decoder, now, last_read, last_sent, quiet_seen, all, i);
            if (waiting.size() != before)
                last_read = now;
        } else {
            for (size_t n = (step & 0x3F) + 1u; n > 0 && i < size; --n) {
                waiting.push_back(data[i]);
                stream.push_back(data[i++]);
            }
            last_sent = now;
        }
    }
    // The program reads the rest, then the terminal falls quiet.
    read_size = 256;
    while (!waiting.empty())
        wake(decoder, now, last_read, last_sent, quiet_seen, all, size);
    if (!stream.empty())
        last_read = now;
    // The terminal's last quiet moment is the end of the stream, not a
    // cut in it.
    bool at_end = false;
    now += escape_quiet_ms;
    wake(decoder, now, last_read, now - escape_quiet_ms, at_end, all, size);
    if (decoder_deadline(decoder) != -1)
        fail("a sequence is still held at the end", size);
    if (quiet_seen)
        return 0;
    // Never found quiet: the keys are the whole stream's, read at once.
    term_decoder whole;
    keys.clear();
    for (uint8_t byte : stream)
        decoder_feed(whole, byte, 0, keep_press);
    decoder_tick(whole, escape_quiet_ms, keep_press);
    if (keys.size() != all.size() ||
        !std::equal(keys.begin(), keys.end(), all.begin(),
                    [](pc_key a, pc_key b) { return a.code == b.code && a.scan == b.scan; }))
        fail("the stream cut into reads gave other keys than read whole", size);
    return 0;
}
