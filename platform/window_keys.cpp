#include "window_keys.h"

#include <csignal>

#include "cp437.h"
#include "key_buffer.h"
#include "pc_keys.h"

static void push_char(int code)
{
    key_buffer_push(pc_key{uint8_t(code), 0});
}

static void push_extended(uint8_t scan)
{
    if (scan != 0)
        key_buffer_push(pc_key{0, scan});
}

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
    {SDLK_UP, named_key::up},          {SDLK_DOWN, named_key::down},
    {SDLK_LEFT, named_key::left},      {SDLK_RIGHT, named_key::right},
    {SDLK_HOME, named_key::home},      {SDLK_END, named_key::end},
    {SDLK_PAGEUP, named_key::page_up}, {SDLK_PAGEDOWN, named_key::page_down},
    {SDLK_INSERT, named_key::insert},  {SDLK_DELETE, named_key::del},
    {SDLK_F1, named_key::f1},          {SDLK_F2, named_key::f2},
    {SDLK_F3, named_key::f3},          {SDLK_F4, named_key::f4},
    {SDLK_F5, named_key::f5},          {SDLK_F6, named_key::f6},
    {SDLK_F7, named_key::f7},          {SDLK_F8, named_key::f8},
    {SDLK_F9, named_key::f9},          {SDLK_F10, named_key::f10},
    {SDLK_F11, named_key::f11},        {SDLK_F12, named_key::f12},
};

// The keypad without Num Lock is the cursor block, as on a PC.
static const key_entry keypad_keys[] = {
    {SDLK_KP_8, named_key::up},      {SDLK_KP_2, named_key::down},
    {SDLK_KP_4, named_key::left},    {SDLK_KP_6, named_key::right},
    {SDLK_KP_7, named_key::home},    {SDLK_KP_1, named_key::end},
    {SDLK_KP_9, named_key::page_up}, {SDLK_KP_3, named_key::page_down},
    {SDLK_KP_0, named_key::insert},  {SDLK_KP_PERIOD, named_key::del},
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

// Keys that give no text: control keys, Ctrl+letter and the extended keys.
// Printable characters come as text input, in the user's layout.
void window_key_down(const SDL_KeyboardEvent& event)
{
    SDL_Keycode sym = event.keysym.sym;
    Uint16 mod = event.keysym.mod;
    named_key key;
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        if (sym == SDLK_c)
            std::raise(SIGINT);  // the break key, as in the terminal
        push_char(int(sym - SDLK_a) + 1);
    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        push_char(13);
    } else if (sym == SDLK_BACKSPACE) {
        push_char(8);
    } else if (sym == SDLK_TAB) {
        if (mod & KMOD_SHIFT)
            push_extended(back_tab_scan);
        else
            push_char(9);
    } else if (sym == SDLK_ESCAPE) {
        push_char(27);
    } else if (find_key(grey_keys, sym, key) ||
               (!(mod & KMOD_NUM) && find_key(keypad_keys, sym, key))) {
        push_extended(extended_scan(key, modifiers_of(mod)));
    }
}

// UTF-8 text as PC character codes; characters the PC lacks are dropped.
void window_text_input(const char* text)
{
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
            push_char(code);
    }
}
