// Every key of the PC's table through both of its sources, the window (as
// SDL tells a key) and the terminal (the bytes it sends): the same PC key
// from each, and the machine's hotkeys to the machine, never to the buffer.
#include <gtest/gtest.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "displays/window/held_keys.h"
#include "displays/window/window_keys.h"
#include "keys/key_buffer.h"
#include "keys/key_delivery.h"
#include "keys/term_decoder.h"

namespace {

const char* hotkey_name(hotkey key)
{
    // There is no default, so a compiler can warn of a hotkey added without a name here; the "?"
    // below is for a value outside the list.
    switch (key) {
    case hotkey::none: return "none";
    case hotkey::slower: return "slower";
    case hotkey::faster: return "faster";
    case hotkey::screenshot: return "screenshot";
    case hotkey::full_screen: return "full_screen";
    case hotkey::break_run: return "break";
    }
    return "?";
}

// What reached the buffer and the machine, as text: "97" a character,
// "0,72" an extended key, "hotkey faster" a hotkey; emptied as it is read.
std::string taken()
{
    std::string out;
    pc_key key;
    // Keys come before hotkeys in the text whatever order they arrived in, because the two wait in
    // separate queues.
    while (key_buffer_pop(key)) {
        if (!out.empty())
            out += " ";
        // Code 0 marks an extended key, which is told by its scan code: code 0 with scan 72 gives
        // "0,72", while code 97 gives "97".
        out += key.code ? std::to_string(key.code) : "0," + std::to_string(key.scan);
    }
    for (hotkey h; hotkey_pop(h);) {
        if (!out.empty())
            out += " ";
        out += std::string("hotkey ") + hotkey_name(h);
    }
    return out;
}

// Both queues are global, so what one case leaves behind would turn up in the text of the next.
// Hotkeys are popped until none is left.
void start_afresh()
{
    key_buffer_clear();
    for (hotkey h; hotkey_pop(h);) {
    }
}

SDL_KeyboardEvent key_event(Uint32 type, SDL_Keycode sym, Uint16 mod, bool repeat)
{
    // Zeroed first, so that the fields not set below, such as the scancode, have a known value.
    SDL_KeyboardEvent event = {};
    event.type = type;
    event.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.repeat = repeat ? 1 : 0;
    event.keysym.sym = sym;
    event.keysym.mod = mod;
    return event;
}

// One press in the window, as SDL tells it: the key down, the text the
// desktop types for it (if any), the key up.
std::string from_window(SDL_Keycode sym, Uint16 mod, const char* text)
{
    start_afresh();
    window_key_down(key_event(SDL_KEYDOWN, sym, mod, false));
    // A character key reaches the program twice, as a key and as text, but must come out once: "a"
    // gives "97", not "97 97". With Alt held the text has to be dropped, so Alt+X gives "0,45"
    // alone.
    if (text)
        window_text_input(text);
    window_key_up(key_event(SDL_KEYUP, sym, mod, false));
    return taken();
}

// The bytes from the terminal, 1 ms apart, then quiet.
std::string from_terminal(const std::string& bytes)
{
    start_afresh();
    // A new decoder for each call, so that no half-read sequence carries over from another case.
    term_decoder decoder;
    int64_t now = 1000;
    for (unsigned char byte : bytes)
        decoder_feed(decoder, byte, now++, deliver_key);
    // A lone ESC looks like the start of a sequence until the terminal has been quiet for
    // escape_quiet_ms. This tick comes that much after the last byte and lets the single byte 0x1b
    // come out as "27".
    decoder_tick(decoder, now + escape_quiet_ms, deliver_key);
    return taken();
}

struct key_case {
    const char* name;
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;      // what the desktop types for it as well
    const char* terminal;  // what a terminal sends for it; nullptr: none sends it
    // The text taken() has to return; an empty one means that the press gives nothing.
    const char* gives;
};

void PrintTo(const key_case& c, std::ostream* out)
{
    *out << c.name;
}

// The left-hand keys stand for the modifiers. Right Alt has rows of its own, because as AltGr it
// types a character, "@" giving "64", yet with Enter it still switches to full screen.
constexpr Uint16 shift = KMOD_LSHIFT;
constexpr Uint16 ctrl = KMOD_LCTRL;
constexpr Uint16 alt = KMOD_LALT;
constexpr Uint16 num = KMOD_NUM;

// Several rows may share the same bytes, since a terminal sends the same for Up and for keypad 8
// without Num Lock. The rows ending in _rxvt and _linux_console hold those terminals' own
// spellings of a key. Literals such as "\x1b" "a" are split because a hex escape takes in all hex
// digits that follow: in one piece, \x1ba would be read as a single number, 0x1ba. "\x1bx" needs
// no split, as x is no hex digit.
const key_case key_cases[] = {
    {"up", SDLK_UP, 0, nullptr, "\x1b[A", "0,72"},
    {"down", SDLK_DOWN, 0, nullptr, "\x1b[B", "0,80"},
    {"left", SDLK_LEFT, 0, nullptr, "\x1bOD", "0,75"},
    {"right", SDLK_RIGHT, 0, nullptr, "\x1b[C", "0,77"},
    {"home", SDLK_HOME, 0, nullptr, "\x1b[H", "0,71"},
    {"end", SDLK_END, 0, nullptr, "\x1b[4~", "0,79"},
    {"page_up", SDLK_PAGEUP, 0, nullptr, "\x1b[5~", "0,73"},
    {"page_down", SDLK_PAGEDOWN, 0, nullptr, "\x1b[6~", "0,81"},
    {"insert", SDLK_INSERT, 0, nullptr, "\x1b[2~", "0,82"},
    {"delete", SDLK_DELETE, 0, nullptr, "\x1b[3~", "0,83"},
    {"shift_up_is_up", SDLK_UP, shift, nullptr, "\x1b[1;2A", "0,72"},
    {"ctrl_up", SDLK_UP, ctrl, nullptr, "\x1b[1;5A", "0,141"},
    {"ctrl_left", SDLK_LEFT, ctrl, nullptr, "\x1b[1;5D", "0,115"},
    {"alt_up", SDLK_UP, alt, nullptr, "\x1b[1;3A", "0,152"},
    {"alt_right", SDLK_RIGHT, alt, nullptr, "\x1b[1;3C", "0,157"},
    {"ctrl_home", SDLK_HOME, ctrl, nullptr, "\x1b[1;5H", "0,119"},
    {"alt_end", SDLK_END, alt, nullptr, "\x1b[1;3F", "0,159"},
    {"ctrl_page_up", SDLK_PAGEUP, ctrl, nullptr, "\x1b[5;5~", "0,132"},
    {"alt_page_down", SDLK_PAGEDOWN, alt, nullptr, "\x1b[6;3~", "0,161"},
    {"ctrl_insert", SDLK_INSERT, ctrl, nullptr, "\x1b[2;5~", "0,146"},
    {"alt_delete", SDLK_DELETE, alt, nullptr, "\x1b[3;3~", "0,163"},
    {"ctrl_insert_rxvt", SDLK_INSERT, ctrl, nullptr, "\x1b[2^", "0,146"},
    {"shift_delete_rxvt", SDLK_DELETE, shift, nullptr, "\x1b[3$", "0,83"},
    {"ctrl_up_rxvt", SDLK_UP, ctrl, nullptr, "\x1bOa", "0,141"},
    {"f1", SDLK_F1, 0, nullptr, "\x1bOP", "0,59"},
    {"f1_linux_console", SDLK_F1, 0, nullptr, "\x1b[[A", "0,59"},
    {"f2", SDLK_F2, 0, nullptr, "\x1bOQ", "0,60"},
    {"f3", SDLK_F3, 0, nullptr, "\x1bOR", "0,61"},
    {"f4", SDLK_F4, 0, nullptr, "\x1bOS", "0,62"},
    {"f5", SDLK_F5, 0, nullptr, "\x1b[15~", "0,63"},
    {"f5_linux_console", SDLK_F5, 0, nullptr, "\x1b[[E", "0,63"},
    {"f6", SDLK_F6, 0, nullptr, "\x1b[17~", "0,64"},
    {"f7", SDLK_F7, 0, nullptr, "\x1b[18~", "0,65"},
    {"f8", SDLK_F8, 0, nullptr, "\x1b[19~", "0,66"},
    {"f9", SDLK_F9, 0, nullptr, "\x1b[20~", "0,67"},
    {"f10", SDLK_F10, 0, nullptr, "\x1b[21~", "0,68"},
    {"f11", SDLK_F11, 0, nullptr, "\x1b[23~", "0,133"},
    {"f12", SDLK_F12, 0, nullptr, "\x1b[24~", "0,134"},
    {"shift_f1", SDLK_F1, shift, nullptr, "\x1b[1;2P", "0,84"},
    {"shift_f5", SDLK_F5, shift, nullptr, "\x1b[15;2~", "0,88"},
    {"shift_f12", SDLK_F12, shift, nullptr, "\x1b[24;2~", "0,136"},
    {"ctrl_f1", SDLK_F1, ctrl, nullptr, "\x1b[1;5P", "0,94"},
    {"ctrl_f10", SDLK_F10, ctrl, nullptr, "\x1b[21;5~", "0,103"},
    {"alt_f4", SDLK_F4, alt, nullptr, "\x1b[1;3S", "0,107"},
    {"alt_f5", SDLK_F5, alt, nullptr, "\x1b[15;3~", "0,108"},
    {"alt_f11", SDLK_F11, alt, nullptr, "\x1b[23;3~", "0,139"},
    {"alt_f12", SDLK_F12, alt, nullptr, "\x1b[24;3~", "0,140"},
    {"alt_letter", SDLK_x, alt, "x", "\x1bx", "0,45"},
    {"alt_a", SDLK_a, alt, "a",
     "\x1b"
     "a",
     "0,30"},
    {"alt_shift_z", SDLK_z, alt | shift, "Z", "\x1bZ", "0,44"},
    {"alt_1", SDLK_1, alt, "1",
     "\x1b"
     "1",
     "0,120"},
    {"alt_9", SDLK_9, alt, "9",
     "\x1b"
     "9",
     "0,128"},
    {"alt_0", SDLK_0, alt, "0",
     "\x1b"
     "0",
     "0,129"},
    {"alt_minus", SDLK_MINUS, alt, "-", "\x1b-", "0,130"},
    {"alt_equals", SDLK_EQUALS, alt, "=", "\x1b=", "0,131"},
    {"altgr_types_its_character", SDLK_q, KMOD_RALT, "@", "@", "64"},
    {"letter", SDLK_a, 0, "a", "a", "97"},
    {"ctrl_letter", SDLK_a, ctrl, nullptr, "\x01", "1"},
    {"enter", SDLK_RETURN, 0, nullptr, "\r", "13"},
    {"tab", SDLK_TAB, 0, nullptr, "\t", "9"},
    {"shift_tab", SDLK_TAB, shift, nullptr, "\x1b[Z", "0,15"},
    {"alt_tab", SDLK_TAB, alt, nullptr, "\x1b\t", "0,165"},
    {"backspace", SDLK_BACKSPACE, 0, nullptr, "\x7f", "8"},
    {"alt_backspace", SDLK_BACKSPACE, alt, nullptr, "\x1b\x7f", "0,14"},
    {"escape", SDLK_ESCAPE, 0, nullptr, "\x1b", "27"},
    {"keypad_digit_num_lock", SDLK_KP_7, num, "7", "7", "55"},
    {"keypad_zero_num_lock", SDLK_KP_0, num, "0", "0", "48"},
    {"keypad_point_num_lock", SDLK_KP_PERIOD, num, ".", ".", "46"},
    {"keypad_plus", SDLK_KP_PLUS, num, "+", "\x1bOk", "43"},
    {"keypad_minus", SDLK_KP_MINUS, 0, "-", "\x1bOm", "45"},
    {"keypad_star", SDLK_KP_MULTIPLY, num, "*", "\x1bOj", "42"},
    {"keypad_slash", SDLK_KP_DIVIDE, num, "/", "\x1bOo", "47"},
    {"keypad_enter", SDLK_KP_ENTER, num, nullptr, "\x1bOM", "13"},
    {"ctrl_keypad_plus", SDLK_KP_PLUS, ctrl | num, "+", nullptr, "0,144"},
    {"alt_keypad_slash", SDLK_KP_DIVIDE, alt, "/", nullptr, "0,164"},
    {"keypad_8_no_num_lock", SDLK_KP_8, 0, nullptr, "\x1b[A", "0,72"},
    {"keypad_1_no_num_lock", SDLK_KP_1, 0, nullptr, "\x1b[F", "0,79"},
    {"keypad_0_no_num_lock", SDLK_KP_0, 0, nullptr, "\x1b[2~", "0,82"},
    {"keypad_point_no_num_lock", SDLK_KP_PERIOD, 0, nullptr, "\x1b[3~", "0,83"},
    {"ctrl_keypad_4_no_num_lock", SDLK_KP_4, ctrl, nullptr, "\x1b[1;5D", "0,115"},
    {"ctrl_keypad_5_no_num_lock", SDLK_KP_5, ctrl, nullptr, "\x1b[1;5E", "0,143"},
    {"keypad_5_no_num_lock_gives_nothing", SDLK_KP_5, 0, nullptr, "\x1b[E", ""},
    // The machine's own keys.
    {"ctrl_f5_screenshot", SDLK_F5, ctrl, nullptr, "\x1b[15;5~", "hotkey screenshot"},
    {"ctrl_f11_slower", SDLK_F11, ctrl, nullptr, "\x1b[23;5~", "hotkey slower"},
    {"ctrl_f12_faster", SDLK_F12, ctrl, nullptr, "\x1b[24;5~", "hotkey faster"},
    {"ctrl_shift_f12_faster", SDLK_F12, ctrl | shift, nullptr, "\x1b[24;6~", "hotkey faster"},
    {"alt_enter_full_screen", SDLK_RETURN, alt, nullptr, "\x1b\r", "hotkey full_screen"},
    {"alt_keypad_enter_full_screen", SDLK_KP_ENTER, alt, nullptr, nullptr, "hotkey full_screen"},
    {"right_alt_enter_full_screen", SDLK_RETURN, KMOD_RALT, nullptr, nullptr, "hotkey full_screen"},
    // The terminal itself turns Ctrl+C into SIGINT.
    {"ctrl_c_break", SDLK_c, ctrl, nullptr, nullptr, "hotkey break"},
    {"ctrl_break", SDLK_PAUSE, ctrl, nullptr, nullptr, "hotkey break"},
};

// Rows without terminal bytes have to be left out before the tests are made: from_terminal takes a
// std::string, which must not be built from a null pointer.
std::vector<key_case> sent_by_terminals()
{
    std::vector<key_case> sent;
    for (const key_case& c : key_cases)
        if (c.terminal)
            sent.push_back(c);
    return sent;
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique within the
// table and made of letters, digits and underscores.
std::string case_name(const testing::TestParamInfo<key_case>& info)
{
    return info.param.name;
}

class window_key : public testing::TestWithParam<key_case> {};

TEST_P(window_key, gives_the_pc_key)
{
    const key_case& c = GetParam();
    EXPECT_EQ(from_window(c.sym, c.mod, c.text), c.gives);
}

INSTANTIATE_TEST_SUITE_P(every_key, window_key, testing::ValuesIn(key_cases), case_name);

// A suite apart from window_key, because its list is shorter: keys such as Ctrl+Break, which have
// no terminal bytes, are not in it.
class terminal_key : public testing::TestWithParam<key_case> {};

TEST_P(terminal_key, gives_the_same_pc_key)
{
    const key_case& c = GetParam();
    EXPECT_EQ(from_terminal(c.terminal), c.gives);
}

INSTANTIATE_TEST_SUITE_P(every_key, terminal_key, testing::ValuesIn(sent_by_terminals()),
                         case_name);

// A key held down: each repeat the desktop sends is a key of its own, but a
// hotkey that does one thing (a shot, full screen, the break) does it once.
TEST(window_key_repeat, a_held_key_repeats_and_a_one_time_hotkey_does_not)
{
    struct held {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
        const char* text;
        const char* gives;
    };
    // The rows with text send it again at each repeat, so three repeats of Alt+X must give three
    // extended keys and no letters. Of the hotkeys, faster is a step that may be repeated and
    // comes three times; the screenshot and full screen come once.
    const held cases[] = {
        {"up", SDLK_UP, 0, nullptr, "0,72 0,72 0,72"},
        {"alt_x", SDLK_x, alt, "x", "0,45 0,45 0,45"},
        {"keypad_digit", SDLK_KP_3, num, "3", "51 51 51"},
        {"faster", SDLK_F12, ctrl, nullptr, "hotkey faster hotkey faster hotkey faster"},
        {"screenshot", SDLK_F5, ctrl, nullptr, "hotkey screenshot"},
        {"full_screen", SDLK_RETURN, alt, nullptr, "hotkey full_screen"},
    };
    for (const held& c : cases) {
        start_afresh();
        for (int i = 0; i < 3; ++i) {
            // The first key down is a fresh press and the next two are marked as repeats, which is
            // how SDL reports a key held down. One key up follows at the end.
            window_key_down(key_event(SDL_KEYDOWN, c.sym, c.mod, i > 0));
            if (c.text)
                window_text_input(c.text);
        }
        window_key_up(key_event(SDL_KEYUP, c.sym, c.mod, false));
        EXPECT_EQ(taken(), c.gives) << c.name;
    }
}

// Every grey key and function key with every modifier, from the window and
// from an xterm alike, gives what the table holds for it: no entry that
// one source reaches differently from the other.
struct swept_key {
    named_key key;
    SDL_Keycode sym;
    const char* plain;  // xterm's sequence without modifiers
    // The number and the final character stand together, so "15~" means number 15 and final ~.
    const char* csi;    // with a modifier: ESC [ <number> ; <m> <final>
};

// The plain and the modified form cannot be derived from each other for all keys: F1 alone is ESC
// O P, but with Shift it is ESC [ 1 ; 2 P.
const swept_key swept_keys[] = {
    {named_key::up, SDLK_UP, "\x1b[A", "1A"},
    {named_key::down, SDLK_DOWN, "\x1b[B", "1B"},
    {named_key::left, SDLK_LEFT, "\x1b[D", "1D"},
    {named_key::right, SDLK_RIGHT, "\x1b[C", "1C"},
    {named_key::home, SDLK_HOME, "\x1b[H", "1H"},
    {named_key::end, SDLK_END, "\x1b[F", "1F"},
    {named_key::page_up, SDLK_PAGEUP, "\x1b[5~", "5~"},
    {named_key::page_down, SDLK_PAGEDOWN, "\x1b[6~", "6~"},
    {named_key::insert, SDLK_INSERT, "\x1b[2~", "2~"},
    {named_key::del, SDLK_DELETE, "\x1b[3~", "3~"},
    {named_key::f1, SDLK_F1, "\x1bOP", "1P"},
    {named_key::f2, SDLK_F2, "\x1bOQ", "1Q"},
    {named_key::f3, SDLK_F3, "\x1bOR", "1R"},
    {named_key::f4, SDLK_F4, "\x1bOS", "1S"},
    {named_key::f5, SDLK_F5, "\x1b[15~", "15~"},
    {named_key::f6, SDLK_F6, "\x1b[17~", "17~"},
    {named_key::f7, SDLK_F7, "\x1b[18~", "18~"},
    {named_key::f8, SDLK_F8, "\x1b[19~", "19~"},
    {named_key::f9, SDLK_F9, "\x1b[20~", "20~"},
    {named_key::f10, SDLK_F10, "\x1b[21~", "21~"},
    {named_key::f11, SDLK_F11, "\x1b[23~", "23~"},
    {named_key::f12, SDLK_F12, "\x1b[24~", "24~"},
};

// Asks press_key directly, past the window and the terminal, and spells the answer the way taken()
// does, so that the three texts can be compared.
std::string table_gives(named_key key, int modifiers)
{
    key_press press = press_key(key, modifiers);
    // A hotkey is looked at first, because it goes to the machine and not to the buffer, and so
    // must not be told by a code.
    if (press.action != hotkey::none)
        return std::string("hotkey ") + hotkey_name(press.action);
    if (press.key.code)
        return std::to_string(press.key.code);
    // Code and scan both 0 mean that the table holds nothing for this key, which gives an empty
    // text.
    return press.key.scan ? "0," + std::to_string(press.key.scan) : "";
}

std::string xterm_sends(const swept_key& k, int modifiers)
{
    // Without a modifier xterm leaves the parameter out altogether, so the short form is used and
    // not one with ";1".
    if (modifiers == mod_none)
        return k.plain;
    // xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
    int m = 1 + ((modifiers & mod_shift) ? 1 : 0) + ((modifiers & mod_alt) ? 2 : 0) +
            ((modifiers & mod_ctrl) ? 4 : 0);
    // The last character is split off so that the modifier can go between it and the number. "15~"
    // with Ctrl has m = 1 + 4 = 5 and becomes ESC [ 15;5~, and "1A" with Alt has m = 1 + 2 = 3 and
    // becomes ESC [ 1;3A.
    std::string csi = k.csi;
    std::string number = csi.substr(0, csi.size() - 1);
    return "\x1b[" + number + ";" + std::to_string(m) + csi.substr(csi.size() - 1);
}

TEST(every_entry, window_and_terminal_give_what_the_table_holds)
{
    struct held {
        int modifiers;
        Uint16 mod;
    };
    // Pairs the table's modifier with SDL's flag for the same key. 22 keys with four states make
    // 88 combinations, each tried from both sources.
    const held helds[] = {{mod_none, 0}, {mod_shift, shift}, {mod_ctrl, ctrl}, {mod_alt, alt}};
    for (const swept_key& k : swept_keys) {
        for (const held& h : helds) {
            std::string wanted = table_gives(k.key, h.modifiers);
            // An empty answer has to fail here, or a key missing from the table would pass below
            // when both sources gave nothing as well. The + 1 skips the ESC byte, which would
            // disturb the printed message.
            EXPECT_FALSE(wanted.empty()) << k.plain + 1 << " with modifiers " << h.modifiers;
            // No text goes with the press, since these keys type none.
            EXPECT_EQ(from_window(k.sym, h.mod, nullptr), wanted)
                << "window: " << k.plain + 1 << " with modifiers " << h.modifiers;
            EXPECT_EQ(from_terminal(xterm_sends(k, h.modifiers)), wanted)
                << "terminal: " << xterm_sends(k, h.modifiers).substr(1);
        }
    }
}

// A key already down when the window gets the keyboard, as X tells it: SDL
// passes each X event on before the key down and text it makes of it.
struct x_step {
    // The kind decides which of the other fields count: focus steps use none of them, a keymap
    // uses codes alone, and a press or release uses its first code and sym.
    enum { focus_in, focus_out, keymap, press, release } kind;
    std::vector<unsigned> codes;  // the keymap's keys down, or the key's own
    SDL_Keycode sym;
    const char* text;
    bool repeat;  // SDL's word: the key was down already, as far as SDL knows
};

// Packs the event the way SDL hands X11 events on, so that held_keys_event gets the same kind of
// message as in a running window.
void x_event(const XEvent& event)
{
    SDL_SysWMmsg message = {};
    // The message holds a union, and this tag says that its x11 member is the valid one.
    message.subsystem = SDL_SYSWM_X11;
    message.msg.x11.event = event;
    held_keys_event(&message);
}

// Turns one step into what the program would receive: the X event first, then, for a press or
// release, the SDL event made from it. The order matters, because the code that tracks held keys
// has to know of a press before window_key_down is asked to deliver it.
void play(const x_step& step)
{
    XEvent event = {};
    // Focus steps and an empty keymap have no codes, and reading element 0 of an empty vector
    // would be undefined.
    unsigned code = step.codes.empty() ? 0 : step.codes[0];
    switch (step.kind) {
    case x_step::focus_in: event.type = FocusIn; break;
    case x_step::focus_out: event.type = FocusOut; break;
    case x_step::keymap:
        event.type = KeymapNotify;
        event.xkeymap.key_vector[0] = char(0xff);  // key codes 0 to 7: Xlib leaves it as it was
        // The map has one bit for each key code, eight codes to a byte. Escape, code 9, is bit 1
        // of byte 1; c, code 54, is bit 6 of byte 6; Space, code 65, is bit 1 of byte 8. Bits are
        // added with |, so that two keys in the same byte can both be down.
        for (unsigned c : step.codes)
            event.xkeymap.key_vector[c / 8] = char(event.xkeymap.key_vector[c / 8] |
                                                   (1 << (c % 8)));
        break;
    case x_step::press:
    case x_step::release:
        event.type = step.kind == x_step::press ? KeyPress : KeyRelease;
        event.xkey.keycode = code;
        break;
    }
    x_event(event);
    // Focus changes and keymaps stop here, as they bring no key event from SDL with them.
    if (step.kind == x_step::press) {
        window_key_down(key_event(SDL_KEYDOWN, step.sym, 0, step.repeat));
        if (step.text)
            window_text_input(step.text);
    } else if (step.kind == x_step::release) {
        window_key_up(key_event(SDL_KEYUP, step.sym, 0, false));
    }
}

// X key codes as an evdev keyboard has them.
constexpr unsigned x_escape = 9;
constexpr unsigned x_c = 54;
constexpr unsigned x_space = 65;

const x_step focus_in = {x_step::focus_in, {}, 0, nullptr, false};
const x_step focus_out = {x_step::focus_out, {}, 0, nullptr, false};
// An empty list says that no key is down. X sends a keymap when the pointer enters a window as
// well as when it gains the focus, which is why one case below has a keymap with no focus_in just
// before it.
x_step keymap(const std::vector<unsigned>& down)
{
    return {x_step::keymap, down, 0, nullptr, false};
}
// The repeat flag is given by hand, because it is SDL's view and can differ from the keyboard's: a
// key held since before the focus is still a first press to SDL.
x_step press(unsigned code, SDL_Keycode sym, const char* text, bool repeat)
{
    return {x_step::press, {code}, sym, text, repeat};
}
x_step release(unsigned code, SDL_Keycode sym)
{
    return {x_step::release, {code}, sym, nullptr, false};
}

// What a held Escape looks like after the focus arrives: the first key down has repeat false and
// later ones true. The flag alone therefore cannot tell a held key from a fresh press, and the
// keymap has to settle it.
const x_step escape_repeats[] = {press(x_escape, SDLK_ESCAPE, nullptr, false),
                                 press(x_escape, SDLK_ESCAPE, nullptr, true)};
// Space brings text with each key down as well, so both the key and its text have to be held back.
const x_step space_repeats[] = {press(x_space, SDLK_SPACE, " ", false),
                                press(x_space, SDLK_SPACE, " ", true)};

TEST(window_keys_held_at_focus, give_nothing_until_let_go)
{
    struct held_case {
        const char* name;
        std::vector<x_step> steps;
        const char* gives;
    };
    // In the first case Escape is in the keymap, so three key downs give nothing; once it is
    // released, the next press gives the one 27. While Escape is held, c still gives 99, and
    // letting c go does not wake Escape's repeats. A keymap without a new focus holds back
    // nothing, so c goes on repeating. When the focus is lost and regained with c down, one 99
    // comes from before and one from after the release. In the last case the new, empty keymap
    // replaces the old one.
    const held_case cases[] = {
        {"escape_down_at_the_first_focus",
         {focus_in, keymap({x_escape}), escape_repeats[0], escape_repeats[1], escape_repeats[1],
          release(x_escape, SDLK_ESCAPE), press(x_escape, SDLK_ESCAPE, nullptr, false)},
         "27"},
        {"space_down_at_the_first_focus_types_nothing",
         {focus_in, keymap({x_space}), space_repeats[0], space_repeats[1],
          release(x_space, SDLK_SPACE), press(x_space, SDLK_SPACE, " ", false)},
         "32"},
        {"another_key_pressed_while_it_is_held",
         {focus_in, keymap({x_escape}), escape_repeats[0], press(x_c, SDLK_c, "c", false),
          escape_repeats[1], release(x_c, SDLK_c), escape_repeats[1]},
         "99"},
        {"a_key_pressed_after_the_focus_repeats",
         {focus_in, keymap({}), press(x_c, SDLK_c, "c", false), press(x_c, SDLK_c, "c", true),
          press(x_c, SDLK_c, "c", true)},
         "99 99 99"},
        {"the_pointer_coming_in_holds_back_no_key",
         {focus_in, keymap({}), press(x_c, SDLK_c, "c", false), keymap({x_c}),
          press(x_c, SDLK_c, "c", true)},
         "99 99"},
        {"the_keyboard_given_back_with_the_key_held",
         {focus_in, keymap({}), press(x_c, SDLK_c, "c", false), focus_out, focus_in, keymap({x_c}),
          press(x_c, SDLK_c, "c", false), press(x_c, SDLK_c, "c", true), release(x_c, SDLK_c),
          press(x_c, SDLK_c, "c", false)},
         "99 99"},
        {"let_go_while_elsewhere",
         {focus_in, keymap({x_escape}), focus_out, focus_in, keymap({}), escape_repeats[0]},
         "27"},
    };
    for (const held_case& c : cases) {
        start_afresh();
        // The record of held keys is global, so the window is first put out of focus, and the
        // focus_in that opens a case is a real change.
        play(focus_out);
        for (const x_step& step : c.steps)
            play(step);
        play(focus_out);  // nothing held for the next case
        EXPECT_EQ(taken(), c.gives) << c.name;
    }
}

}  // namespace
