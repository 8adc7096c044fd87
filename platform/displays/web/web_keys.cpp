/*
 * Turns a key event from the page into a key press and hands it to deliver_key. press_of tries
 * meanings in a fixed order: page hotkeys, named keys, Alt or Ctrl with a key by its position, and
 * last the typed character. The position comes from the event's code and the character from its
 * key, so a layout changes what is typed but not which Alt or Ctrl combination is meant. What
 * matches nothing becomes no_press and is dropped in web_key_down.
 */
#include "web_keys.h"

#include <cstring>

#include "keys/keys.h"
#include "text/text.h"

struct key_name {
    const char* name;  // KeyboardEvent.key
    named_key key;
};

static const key_name grey_keys[] = {
    {"ArrowUp", named_key::up},
    {"ArrowDown", named_key::down},
    {"ArrowLeft", named_key::left},
    {"ArrowRight", named_key::right},
    {"Home", named_key::home},
    {"End", named_key::end},
    {"PageUp", named_key::page_up},
    {"PageDown", named_key::page_down},
    {"Insert", named_key::insert},
    {"Delete", named_key::del},
    {"F1", named_key::f1},
    {"F2", named_key::f2},
    {"F3", named_key::f3},
    {"F4", named_key::f4},
    {"F5", named_key::f5},
    {"F6", named_key::f6},
    {"F7", named_key::f7},
    {"F8", named_key::f8},
    {"F9", named_key::f9},
    {"F10", named_key::f10},
    {"F11", named_key::f11},
    {"F12", named_key::f12},
    {"Enter", named_key::enter},
    {"Tab", named_key::tab},
    {"Backspace", named_key::backspace},
    {"Escape", named_key::escape},
    {"Pause", named_key::pause},
    {"Clear", named_key::pad_centre},  // the keypad's 5 without Num Lock
};

// The keypad's grey keys, told apart by where they are (KeyboardEvent.code).
static const key_name pad_keys[] = {
    {"NumpadEnter", named_key::pad_enter},    {"NumpadAdd", named_key::pad_plus},
    {"NumpadSubtract", named_key::pad_minus}, {"NumpadMultiply", named_key::pad_star},
    {"NumpadDivide", named_key::pad_slash},
};

// The page's keys for the machine's hotkeys, with Ctrl held.
struct page_hotkey {
    const char* name;
    hotkey action;
};

static const page_hotkey page_hotkeys[] = {
    {"F7", hotkey::slower},
    {"F8", hotkey::faster},
    {"F9", hotkey::screenshot},
};

template <size_t count>
static bool find_key(const key_name (&table)[count], const char* name, named_key& key)
{
    // On a miss key stays unwritten, so callers may read it only after true.
    for (const key_name& e : table)
        if (!std::strcmp(e.name, name)) {
            key = e.key;
            return true;
        }
    return false;
}

static int modifiers_of(int page)
{
    // The page's repeat bit has no counterpart here and is dropped; web_key_down reads it from the
    // event itself.
    int modifiers = mod_none;
    if (page & page_shift)
        modifiers |= mod_shift;
    if (page & page_ctrl)
        modifiers |= mod_ctrl;
    if (page & page_alt)
        modifiers |= mod_alt;
    return modifiers;
}

// The letter, digit, '-' or '=' of the key where it stands on the
// keyboard, whatever it types with the modifiers held; 0 for others.
static int key_at(const char* code)
{
    // "KeyQ" gives 'q', in lower case whatever Shift does; the test for the ending zero keeps
    // longer names that start alike from matching.
    if (!std::strncmp(code, "Key", 3) && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
        return code[3] - 'A' + 'a';
    if (!std::strncmp(code, "Digit", 5) && code[5] >= '0' && code[5] <= '9' && !code[6])
        return code[5];
    if (!std::strcmp(code, "Minus"))
        return '-';
    if (!std::strcmp(code, "Equal"))
        return '=';
    return 0;
}

// One Unicode character in UTF-8 (a key that types text), or -1.
static int32_t single_character(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    if (!*p)
        return -1;
    uint32_t code_point = *p;
    int extra = code_point >= 0xF0 ? 3 : code_point >= 0xE0 ? 2 : code_point >= 0xC0 ? 1 : 0;
    // The lead byte keeps only its payload bits: for "é" (C3 A9) extra is 1, the mask 0x1F leaves
    // 3, and the loop makes 3 << 6 | 0x29 = 0xE9.
    if (extra)
        code_point &= 0x3Fu >> extra;
    ++p;
    for (; extra > 0; --extra, ++p) {
        if ((*p & 0xC0) != 0x80)
            return -1;
        code_point = (code_point << 6) | (*p & 0x3F);
    }
    // Bytes left over mean a name such as "Shift", not a character.
    return *p ? -1 : int32_t(code_point);
}

static key_press press_of(const page_event& event)
{
    int held = event.modifiers;
    // Ctrl must stand without Alt or Shift; Ctrl+Shift+F8 falls through to the named keys and goes
    // on as F8 with its modifiers.
    if ((held & page_ctrl) && !(held & (page_alt | page_shift)))
        for (const page_hotkey& h : page_hotkeys)
            if (!std::strcmp(h.name, event.key))
                return key_press{{0, 0}, h.action};
    named_key key;
    // The keypad table goes first: its Enter also reports the key "Enter", which grey_keys would
    // take for the main one.
    if (find_key(pad_keys, event.code, key) || find_key(grey_keys, event.key, key))
        return press_key(key, modifiers_of(held));
    int at = key_at(event.code);
    if ((held & page_alt) && !(held & page_ctrl) && at)
        return press_alt_char(at);
    if ((held & page_ctrl) && !(held & page_alt) && at >= 'a' && at <= 'z')
        return press_ctrl_letter(at);
    int32_t c = single_character(event.key);
    // With Ctrl or Alt still held here no combination above matched, so the character is not typed
    // as plain text.
    if (c < 0 || (held & (page_ctrl | page_alt)))
        return no_press;
    int16_t code = cp437_from_unicode(uint32_t(c));
    // Characters for which the code page lookup gives no positive code type nothing.
    return code > 0 ? press_char(uint8_t(code)) : no_press;
}

// A hotkey that acts once however long it is held.
static bool once_only(hotkey action)
{
    return action == hotkey::screenshot || action == hotkey::full_screen ||
           action == hotkey::break_run;
}

void web_key_down(const page_event& event)
{
    key_press press = press_of(event);
    if (is_nothing(press))
        return;
    // Only the once-only hotkeys ignore repeats; slower, faster and ordinary keys go on repeating
    // while held.
    if ((event.modifiers & page_repeat) && once_only(press.action))
        return;
    deliver_key(press);
}
