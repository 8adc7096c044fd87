// The PC keyboard as the enhanced BIOS gives it: what each key that is not
// plain text gives with Shift, Ctrl or Alt held, and which combinations are
// the machine's own hotkeys. The one table every key source goes through.
#pragma once
#include <cstdint>

#include "hotkeys.h"
#include "key_buffer.h"

// The keys in the table's groups, one group a line.
// clang-format off
enum class named_key : uint8_t {
    up, down, left, right, home, end, page_up, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    enter, tab, backspace, escape,
    pad_enter, pad_plus, pad_minus, pad_star, pad_slash,
    pad_centre,  // the keypad's 5 without Num Lock
    pause,       // Pause; Break with Ctrl
    count
};
// clang-format on

enum key_modifier : int { mod_none = 0, mod_shift = 1, mod_ctrl = 2, mod_alt = 4 };

// What one press gives: a key for the buffer, or a hotkey, or nothing
// (neither: code and scan 0, no hotkey).
struct key_press {
    pc_key key;
    hotkey action;
};

constexpr key_press no_press = {{0, 0}, hotkey::none};

bool is_nothing(const key_press& press);

// The key with these modifiers held (Alt before Ctrl before Shift, as the
// BIOS ranks them).
key_press press_key(named_key key, int modifiers);

// Alt with a letter (either case), a digit, '-' or '='; nothing for any
// other character.
key_press press_alt_char(int c);

// Ctrl with a letter a..z (either case): its control character; Ctrl+C is
// the break key. Nothing for any other character.
key_press press_ctrl_letter(int letter);

// A character of the PC's code page, typed as text.
key_press press_char(uint8_t code);
