#include "pc_keys.h"

struct scan_row {
    uint8_t plain, shift, ctrl, alt;
};

// In the order of named_key. Shift leaves the grey keys as they are.
static const scan_row scan_table[int(named_key::count)] = {
    {72, 72, 141, 152},   // up
    {80, 80, 145, 160},   // down
    {75, 75, 115, 155},   // left
    {77, 77, 116, 157},   // right
    {71, 71, 119, 151},   // home
    {79, 79, 117, 159},   // end
    {73, 73, 132, 153},   // page up
    {81, 81, 118, 161},   // page down
    {82, 82, 146, 162},   // insert
    {83, 83, 147, 163},   // delete
    {59, 84, 94, 104},    // F1
    {60, 85, 95, 105},    // F2
    {61, 86, 96, 106},    // F3
    {62, 87, 97, 107},    // F4
    {63, 88, 98, 108},    // F5
    {64, 89, 99, 109},    // F6
    {65, 90, 100, 110},   // F7
    {66, 91, 101, 111},   // F8
    {67, 92, 102, 112},   // F9
    {68, 93, 103, 113},   // F10
    {133, 135, 137, 139}, // F11
    {134, 136, 138, 140}, // F12
};

uint8_t extended_scan(named_key key, int modifiers)
{
    const scan_row& row = scan_table[int(key)];
    if (modifiers & mod_alt)
        return row.alt;
    if (modifiers & mod_ctrl)
        return row.ctrl;
    if (modifiers & mod_shift)
        return row.shift;
    return row.plain;
}

uint8_t alt_letter_scan(int letter)
{
    // Scan codes of the letter keys, a to z, by their place on the keyboard.
    static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'A' && letter <= 'Z')
        letter += 'a' - 'A';
    if (letter < 'a' || letter > 'z')
        return 0;
    return letters[letter - 'a'];
}
