#include "window_keys.h"

#include "held_keys.h"
#include "keys/keys.h"
#include "text/text.h"

// The key just taken gave its own PC key, so the text the desktop sends
// for it as well (Alt+X's "x", the keypad's digits) is not a key again.
static bool text_taken = false;

static int modifiers_of(Uint16 mod)
{
    int modifiers = mod_none;
    if (mod & KMOD_SHIFT)
        modifiers |= mod_shift;
    if (mod & KMOD_CTRL)
        modifiers |= mod_ctrl;
    if (mod & KMOD_ALT)
        modifiers |= mod_alt;
    return modifiers;
}

struct key_entry {
    SDL_Keycode sym;
    named_key key;
};

static const key_entry grey_keys[] = {
    {SDLK_UP, named_key::up},
    {SDLK_DOWN, named_key::down},
    {SDLK_LEFT, named_key::left},
    {SDLK_RIGHT, named_key::right},
    {SDLK_HOME, named_key::home},
    {SDLK_END, named_key::end},
    {SDLK_PAGEUP, named_key::page_up},
    {SDLK_PAGEDOWN, named_key::page_down},
    {SDLK_INSERT, named_key::insert},
    {SDLK_DELETE, named_key::del},
    {SDLK_F1, named_key::f1},
    {SDLK_F2, named_key::f2},
    {SDLK_F3, named_key::f3},
    {SDLK_F4, named_key::f4},
    {SDLK_F5, named_key::f5},
    {SDLK_F6, named_key::f6},
    {SDLK_F7, named_key::f7},
    {SDLK_F8, named_key::f8},
    {SDLK_F9, named_key::f9},
    {SDLK_F10, named_key::f10},
    {SDLK_F11, named_key::f11},
    {SDLK_F12, named_key::f12},
    {SDLK_RETURN, named_key::enter},
    {SDLK_TAB, named_key::tab},
    {SDLK_BACKSPACE, named_key::backspace},
    {SDLK_ESCAPE, named_key::escape},
    {SDLK_KP_ENTER, named_key::pad_enter},
    {SDLK_KP_PLUS, named_key::pad_plus},
    {SDLK_KP_MINUS, named_key::pad_minus},
    {SDLK_KP_MULTIPLY, named_key::pad_star},
    {SDLK_KP_DIVIDE, named_key::pad_slash},
    {SDLK_PAUSE, named_key::pause},
};

// The keypad without Num Lock is the cursor block, as on a PC.
static const key_entry keypad_keys[] = {
    {SDLK_KP_8, named_key::up},         {SDLK_KP_2, named_key::down},
    {SDLK_KP_4, named_key::left},       {SDLK_KP_6, named_key::right},
    {SDLK_KP_7, named_key::home},       {SDLK_KP_1, named_key::end},
    {SDLK_KP_9, named_key::page_up},    {SDLK_KP_3, named_key::page_down},
    {SDLK_KP_0, named_key::insert},     {SDLK_KP_PERIOD, named_key::del},
    {SDLK_KP_5, named_key::pad_centre},
};

template <size_t count>
static bool find_key(const key_entry (&table)[count], SDL_Keycode sym, named_key& key)
{
    for (const key_entry& e : table)
        if (e.sym == sym) {
            key = e.key;
            return true;
        }
    return false;
}

// With Num Lock the keypad types its digits and point.
static int keypad_char(SDL_Keycode sym)
{
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return '1' + int(sym - SDLK_KP_1);
    if (sym == SDLK_KP_0)
        return '0';
    if (sym == SDLK_KP_PERIOD)
        return '.';
    return -1;
}

static bool is_alt_char(SDL_Keycode sym)
{
    return (sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9) ||
           sym == SDLK_MINUS || sym == SDLK_EQUALS;
}

// What the key gives as the PC keyboard would; nothing for keys whose
// text comes as text input.
static key_press press_of(SDL_Keycode sym, Uint16 mod)
{
    named_key key;
    // Only the left Alt: the right one is AltGr in many layouts, and types
    // characters of its own.
    if ((mod & KMOD_LALT) && !(mod & KMOD_CTRL) && is_alt_char(sym))
        return press_alt_char(int(sym));
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z)
        return press_ctrl_letter(int(sym));
    if (find_key(grey_keys, sym, key))
        return press_key(key, modifiers_of(mod));
    if (mod & KMOD_NUM) {
        int c = keypad_char(sym);
        return c < 0 ? no_press : press_char(uint8_t(c));
    }
    if (find_key(keypad_keys, sym, key))
        return press_key(key, modifiers_of(mod));
    return no_press;
}

// A hotkey that acts once however long it is held.
static bool once_only(hotkey action)
{
    return action == hotkey::screenshot || action == hotkey::full_screen ||
           action == hotkey::break_run;
}

void window_key_down(const SDL_KeyboardEvent& event)
{
    text_taken = false;
    if (held_key_now())
        return;
    key_press press = press_of(event.keysym.sym, event.keysym.mod);
    if (is_nothing(press))
        return;
    text_taken = true;
    if (event.repeat && once_only(press.action))
        return;
    deliver_key(press);
}

void window_key_up(const SDL_KeyboardEvent&)
{
    text_taken = false;
}

// UTF-8 text as PC character codes; characters the PC lacks are dropped.
void window_text_input(const char* text)
{
    if (held_key_now())
        return;
    if (text_taken) {
        text_taken = false;
        return;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t code_point = *p;
        int extra = code_point >= 0xF0 ? 3 : code_point >= 0xE0 ? 2 : code_point >= 0xC0 ? 1 : 0;
        if (extra)
            code_point &= 0x3Fu >> extra;
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p)
            code_point = (code_point << 6) | (*p & 0x3F);
        int16_t code = cp437_from_unicode(code_point);
        if (code > 0)
            deliver_key(press_char(uint8_t(code)));
    }
}
