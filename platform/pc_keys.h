// PC scan codes of the extended keys, shared by every key source.
#pragma once
#include <cstdint>

enum class named_key : uint8_t {
    up, down, left, right, home, end, page_up, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    count
};

enum key_modifier : int { mod_none = 0, mod_shift = 1, mod_ctrl = 2, mod_alt = 4 };

// The scan code the PC keyboard gives for the key with these modifiers
// held (Alt before Ctrl before Shift, as the BIOS ranks them).
uint8_t extended_scan(named_key key, int modifiers);

// Alt with a letter a..z (either case): its extended scan code, else 0.
uint8_t alt_letter_scan(int letter);

// Shift+Tab.
constexpr uint8_t back_tab_scan = 15;
