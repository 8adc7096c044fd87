/*
 * Decodes terminal input byte by byte with a state machine whose whole memory is the caller's
 * term_decoder. decoder_take_waiting reads chunks and passes each byte to decoder_feed, which
 * gathers parameters until a final byte leads to finish_csi or finish_ss3; these look up the key
 * and hand it to the sink. Time is judged only in decoder_tick, which settles a held sequence
 * after the quiet period and so must run when no input is waiting. A control byte that breaks off
 * a sequence is decoded again from the ground state, so its own key is not lost.
 */
#include "term_decoder.h"

#include <cstdlib>

#include "pc_keys.h"
#include "text/text.h"

static void emit(key_sink sink, const key_press& press)
{
    // Dropping an empty press here lets callers pass on what press_key gives without testing it.
    if (!is_nothing(press))
        sink(press);
}

static void emit_char(key_sink sink, uint8_t code)
{
    sink(press_char(code));
}

static void emit_extended(key_sink sink, uint8_t scan)
{
    sink(key_press{pc_key{0, scan}, hotkey::none});
}

// Enters a state with no parameters held. unusable must be cleared as well, or one bad sequence
// would cause the next to be dropped.
static void begin(term_decoder& d, decoder_state state)
{
    d.state = state;
    d.param_length = 0;
    d.unusable = false;
}

static void ground_byte(term_decoder& d, uint8_t byte, key_sink sink)
{
    if (byte == 0x1B) {
        begin(d, decoder_state::escape);
    } else if (byte == 0x7F) {
        emit(sink, press_key(named_key::backspace, mod_none));
    } else if (byte == 0x00) {
        emit_extended(sink, 3);  // Ctrl+@ gives 0, 3 on a PC
    } else if (byte < 0x80) {
        emit_char(sink, byte);
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        // C2 to F4 are the lead bytes of valid UTF-8: C0 and C1 would be overlong, F5 and up
        // beyond U+10FFFF. The lead gives the number of bytes to follow and the top bits: E2 94 80
        // starts with 2 left and code point 2, and ends as 0x2500.
        d.state = decoder_state::utf8;
        d.utf8_left = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        d.code_point = byte & (byte >= 0xF0 ? 0x07 : byte >= 0xE0 ? 0x0F : 0x1F);
    }
    // Any other byte is no character at all.
}

// xterm's modifier parameter is 1 + a bit set: shift 1, alt 2, ctrl 4.
static int modifiers_from(long parameter)
{
    // An absent parameter comes as -1 and means no modifiers, as 0 and 1 do.
    if (parameter < 2)
        return mod_none;
    // A parameter of 6 leaves 5, which is Shift with Ctrl; bits above these three are ignored.
    long bits = parameter - 1;
    int modifiers = mod_none;
    if (bits & 1)
        modifiers |= mod_shift;
    if (bits & 2)
        modifiers |= mod_alt;
    if (bits & 4)
        modifiers |= mod_ctrl;
    return modifiers;
}

// Up to two numeric parameters "a;b"; false for anything else.
static bool numbers(const term_decoder& d, long& first, long& second)
{
    // -1 marks an absent parameter: "5;2" gives 5 and 2, "5" gives 5 and -1, ";2" gives -1 and 2.
    first = -1;
    second = -1;
    long* target = &first;
    for (int i = 0; i < d.param_length; ++i) {
        char c = d.params[i];
        if (c >= '0' && c <= '9') {
            *target = (*target < 0 ? 0 : *target) * 10 + (c - '0');
            // Tested after each digit, so the value stays far from overflowing a long.
            if (*target > 9999)
                return false;
        } else if (c == ';' && target == &first) {
            target = &second;
        } else {
            // A second semicolon or a private mark such as ? ends here, and the caller drops the
            // sequence.
            return false;
        }
    }
    return true;
}

// Serves both ESC [ and ESC O, where these letters mean the same keys. key is left alone when the
// result is false.
static bool letter_key(uint8_t final, named_key& key)
{
    switch (final) {
    case 'A': key = named_key::up; return true;
    case 'B': key = named_key::down; return true;
    case 'C': key = named_key::right; return true;
    case 'D': key = named_key::left; return true;
    case 'H': key = named_key::home; return true;
    case 'F': key = named_key::end; return true;
    case 'E': key = named_key::pad_centre; return true;
    case 'P': key = named_key::f1; return true;
    case 'Q': key = named_key::f2; return true;
    case 'R': key = named_key::f3; return true;
    case 'S': key = named_key::f4; return true;
    default: return false;
    }
}

static bool tilde_key(long number, named_key& key)
{
    struct entry {
        long number;
        named_key key;
    };
    static const entry entries[] = {
        {1, named_key::home}, {2, named_key::insert},  {3, named_key::del},
        {4, named_key::end},  {5, named_key::page_up}, {6, named_key::page_down},
        {7, named_key::home}, {8, named_key::end},     {11, named_key::f1},
        {12, named_key::f2},  {13, named_key::f3},     {14, named_key::f4},
        {15, named_key::f5},  {17, named_key::f6},     {18, named_key::f7},
        {19, named_key::f8},  {20, named_key::f9},     {21, named_key::f10},
        {23, named_key::f11}, {24, named_key::f12},
    };
    // Numbers in the gaps, such as 16 and 22, find nothing, nor does the -1 of an absent
    // parameter.
    for (const entry& e : entries)
        if (e.number == number) {
            key = e.key;
            return true;
        }
    return false;
}

// rxvt's editing and function keys end in ~ plain, $ with Shift, ^ with
// Ctrl, @ with both; its arrows with Shift are ESC [ a to d.
static int rxvt_modifiers(uint8_t final)
{
    switch (final) {
    case '$': return mod_shift;
    case '^': return mod_ctrl;
    case '@': return mod_ctrl | mod_shift;
    default: return -1;
    }
}

static void finish_csi(term_decoder& d, uint8_t final, key_sink sink)
{
    long first, second;
    if (d.unusable || !numbers(d, first, second))
        return;
    named_key key = named_key::up;
    if (final == '~') {
        // ESC [ 5 ; 3 ~ has first 5, Page Up, and second 3, which is 1 + 2: Alt.
        if (tilde_key(first, key))
            emit(sink, press_key(key, modifiers_from(second)));
    } else if (rxvt_modifiers(final) >= 0 && second < 0) {
        // The final byte itself carries the modifiers, hence no second parameter: ESC [ 3 ^ is
        // Ctrl+Delete.
        if (tilde_key(first, key))
            emit(sink, press_key(key, rxvt_modifiers(final)));
    } else if (final == 'Z' && d.param_length == 0) {
        emit(sink, press_key(named_key::tab, mod_shift));
    } else if (final >= 'a' && final <= 'd' && d.param_length == 0) {
        // a to d become A to D, which letter_key knows, so its result needs no test.
        letter_key(uint8_t(final - 'a' + 'A'), key);
        emit(sink, press_key(key, mod_shift));
    } else if (letter_key(final, key)) {
        // first is not looked at: in ESC [ 1 ; 5 C the 1 only holds the place, and 5 makes it
        // Ctrl+Right.
        emit(sink, press_key(key, modifiers_from(second)));
    }
}

// The application keypad's characters, ESC O j to ESC O y.
static int keypad_char(uint8_t final)
{
    static const char keypad[] = "*+,-./0123456789";
    // The sixteen finals index the sixteen characters by their distance from j: p is 6 places on
    // and gives 0.
    if (final >= 'j' && final <= 'y')
        return keypad[final - 'j'];
    if (final == 'M')
        return 13;
    if (final == 'X')
        return '=';
    return -1;
}

// The keypad's keys of their own give what the PC's keypad gives; its
// digits are plain characters.
static key_press keypad_press(int c)
{
    switch (c) {
    case 13: return press_key(named_key::pad_enter, mod_none);
    case '+': return press_key(named_key::pad_plus, mod_none);
    case '-': return press_key(named_key::pad_minus, mod_none);
    case '*': return press_key(named_key::pad_star, mod_none);
    case '/': return press_key(named_key::pad_slash, mod_none);
    default: return press_char(uint8_t(c));
    }
}

static void finish_ss3(term_decoder& d, uint8_t final, key_sink sink)
{
    long first, second;
    // Unlike finish_csi, this takes one parameter at most, and a second one drops the sequence.
    if (d.unusable || !numbers(d, first, second) || second >= 0)
        return;
    named_key key = named_key::up;
    int c = keypad_char(final);
    if (c >= 0 && d.param_length == 0) {
        emit(sink, keypad_press(c));
    } else if (final >= 'a' && final <= 'd' && d.param_length == 0) {
        letter_key(uint8_t(final - 'a' + 'A'), key);  // rxvt's arrows with Ctrl
        emit(sink, press_key(key, mod_ctrl));
    } else if (letter_key(final, key)) {
        // Here the modifiers are the first parameter: ESC O 5 P is Ctrl+F1.
        emit(sink, press_key(key, modifiers_from(first)));
    }
}

static void collect(term_decoder& d, uint8_t byte)
{
    // An overlong sequence is still read to its final byte and dropped there, so its tail is not
    // taken for typed keys.
    if (d.param_length < int(sizeof d.params))
        d.params[d.param_length++] = char(byte);
    else
        d.unusable = true;
}

// What a terminal sends for Alt with a key: ESC, then the key.
static key_press alt_press(uint8_t byte)
{
    switch (byte) {
    case '\r': return press_key(named_key::enter, mod_alt);
    case '\t': return press_key(named_key::tab, mod_alt);
    case 0x7F: return press_key(named_key::backspace, mod_alt);
    default: return press_alt_char(byte);
    }
}

void decoder_feed(term_decoder& d, uint8_t byte, int64_t now_ms, key_sink sink)
{
    d.last_byte_ms = now_ms;
    switch (d.state) {
    case decoder_state::ground: ground_byte(d, byte, sink); return;
    case decoder_state::escape:
        if (byte == '[') {
            begin(d, decoder_state::csi);
        } else if (byte == 'O') {
            begin(d, decoder_state::ss3);
        } else if (byte == 0x1B) {
            // The state stays escape, as the second ESC may begin a sequence: ESC ESC [ A gives
            // ESC, then Up.
            emit_char(sink, 27);  // the first was a lone ESC
        } else if (!is_nothing(alt_press(byte))) {
            d.state = decoder_state::ground;
            emit(sink, alt_press(byte));
        } else {
            // The byte has no Alt form, so ESC counts as a key of its own and the byte is decoded
            // afresh; it may begin a UTF-8 character.
            d.state = decoder_state::ground;
            emit_char(sink, 27);
            ground_byte(d, byte, sink);
        }
        return;
    case decoder_state::csi:
    case decoder_state::ss3:
        if (byte == '[' && d.state == decoder_state::csi && d.param_length == 0 && !d.unusable) {
            // The Linux console sends ESC [ [ A to E for F1 to F5. Later in a sequence, [ is an
            // ordinary final byte.
            begin(d, decoder_state::linux_fkey);
        } else if (byte >= 0x30 && byte <= 0x3F) {
            collect(d, byte);
        } else if (byte == '$' && d.state == decoder_state::csi && d.param_length > 0) {
            // $ lies in the intermediate range tested next, so it has to be caught first: ESC [ 3
            // $ is Shift+Delete.
            finish_csi(d, byte, sink);  // rxvt's Shift with an editing or function key
            d.state = decoder_state::ground;
        } else if (byte >= 0x20 && byte <= 0x2F) {
            d.unusable = true;
        } else if (byte >= 0x40 && byte <= 0x7E) {
            if (d.state == decoder_state::csi)
                finish_csi(d, byte, sink);
            else
                finish_ss3(d, byte, sink);
            d.state = decoder_state::ground;
        } else {
            // Cut off: what was held is dropped, this byte is a key of its own.
            d.state = decoder_state::ground;
            ground_byte(d, byte, sink);
        }
        return;
    case decoder_state::linux_fkey:
        // Ground is set before ground_byte runs, since that may begin a new sequence. Another
        // final byte, 0x40 to 0x7E, is dropped with the sequence.
        d.state = decoder_state::ground;
        if (byte >= 'A' && byte <= 'E')  // F1..F5
            emit(sink, press_key(named_key(int(named_key::f1) + (byte - 'A')), mod_none));
        else if (byte < 0x40 || byte > 0x7E)
            ground_byte(d, byte, sink);
        return;
    case decoder_state::utf8:
        // A byte that does not continue the character drops it and is decoded on its own.
        if ((byte & 0xC0) != 0x80) {
            d.state = decoder_state::ground;
            ground_byte(d, byte, sink);
            return;
        }
        d.code_point = (d.code_point << 6) | (byte & 0x3F);
        if (--d.utf8_left == 0) {
            d.state = decoder_state::ground;
            int16_t code = cp437_from_unicode(d.code_point);
            // The lower limit keeps a multi-byte character from arriving as a control or ASCII
            // key.
            if (code >= 0x80)
                emit_char(sink, uint8_t(code));
        }
        return;
    }
}

void decoder_tick(term_decoder& d, int64_t now_ms, key_sink sink)
{
    // With the last byte at 1000 ms, a tick at 1039 does nothing and one at 1040 settles.
    if (d.state == decoder_state::ground || now_ms - d.last_byte_ms < escape_quiet_ms)
        return;
    if (d.state == decoder_state::escape)
        emit_char(sink, 27);
    else if (d.state == decoder_state::ss3 && d.param_length == 0 && !d.unusable)
        emit(sink, press_alt_char('o'));  // ESC O alone is Alt+O
    d.state = decoder_state::ground;
}

int64_t decoder_deadline(const term_decoder& d)
{
    if (d.state == decoder_state::ground)
        return -1;
    // The same limit as decoder_tick tests, so a tick at this very time settles the sequence.
    return d.last_byte_ms + escape_quiet_ms;
}

bool decoder_take_waiting(term_decoder& d, int64_t now_ms, byte_reader read, key_sink sink)
{
    // A flood of bytes is taken in parts, a bounded amount a call, so the
    // machine keeps running; what is still waiting then is not settled.
    constexpr int most_reads = 64;
    for (int reads = 0; reads < most_reads; ++reads) {
        uint8_t bytes[256];
        long n = read(bytes, sizeof bytes);
        if (n < 0)
            return false;
        if (n == 0) {
            // Only an empty read shows that the rest of the sequence is not already waiting; a
            // tick before it could split a key that was merely read late.
            decoder_tick(d, now_ms, sink);
            return true;
        }
        for (long i = 0; i < n; ++i)
            decoder_feed(d, bytes[i], now_ms, sink);
    }
    return true;
}
