#include "pc_keys.h"

namespace {

// One cell of the table: a character (code), an extended key (0 and scan),
// a hotkey, or nothing.
struct cell {
    uint8_t code;
    uint8_t scan;
    hotkey action;
};

constexpr cell ext(uint8_t scan)
{
    return cell{0, scan, hotkey::none};
}

constexpr cell chr(uint8_t code)
{
    return cell{code, 0, hotkey::none};
}

constexpr cell hot(hotkey action)
{
    return cell{0, 0, action};
}

constexpr cell none = {0, 0, hotkey::none};

struct row {
    cell plain, shift, ctrl, alt;
};

// In the order of named_key. Shift leaves the grey keys as they are.
const row table[int(named_key::count)] = {
    {ext(72), ext(72), ext(141), ext(152)},                 // up
    {ext(80), ext(80), ext(145), ext(160)},                 // down
    {ext(75), ext(75), ext(115), ext(155)},                 // left
    {ext(77), ext(77), ext(116), ext(157)},                 // right
    {ext(71), ext(71), ext(119), ext(151)},                 // home
    {ext(79), ext(79), ext(117), ext(159)},                 // end
    {ext(73), ext(73), ext(132), ext(153)},                 // page up
    {ext(81), ext(81), ext(118), ext(161)},                 // page down
    {ext(82), ext(82), ext(146), ext(162)},                 // insert
    {ext(83), ext(83), ext(147), ext(163)},                 // delete
    {ext(59), ext(84), ext(94), ext(104)},                  // F1
    {ext(60), ext(85), ext(95), ext(105)},                  // F2
    {ext(61), ext(86), ext(96), ext(106)},                  // F3
    {ext(62), ext(87), ext(97), ext(107)},                  // F4
    {ext(63), ext(88), hot(hotkey::screenshot), ext(108)},  // F5
    {ext(64), ext(89), ext(99), ext(109)},                  // F6
    {ext(65), ext(90), ext(100), ext(110)},                 // F7
    {ext(66), ext(91), ext(101), ext(111)},                 // F8
    {ext(67), ext(92), ext(102), ext(112)},                 // F9
    {ext(68), ext(93), ext(103), ext(113)},                 // F10
    {ext(133), ext(135), hot(hotkey::slower), ext(139)},    // F11
    {ext(134), ext(136), hot(hotkey::faster), ext(140)},    // F12
    {chr(13), chr(13), chr(10), hot(hotkey::full_screen)},  // Enter
    {chr(9), ext(15), ext(148), ext(165)},                  // Tab
    {chr(8), chr(8), chr(127), ext(14)},                    // Backspace
    {chr(27), chr(27), chr(27), ext(1)},                    // Esc
    {chr(13), chr(13), chr(10), hot(hotkey::full_screen)},  // keypad Enter
    {chr('+'), chr('+'), ext(144), ext(78)},                // keypad +
    {chr('-'), chr('-'), ext(142), ext(74)},                // keypad -
    {chr('*'), chr('*'), ext(150), ext(55)},                // keypad *
    {chr('/'), chr('/'), ext(149), ext(164)},               // keypad /
    {none, none, ext(143), none},                           // keypad 5
    {none, none, hot(hotkey::break_run), none},             // Pause, Break
};

key_press from(const cell& c)
{
    return key_press{pc_key{c.code, c.scan}, c.action};
}

}  // namespace

bool is_nothing(const key_press& press)
{
    return press.action == hotkey::none && press.key.code == 0 && press.key.scan == 0;
}

key_press press_key(named_key key, int modifiers)
{
    const row& r = table[int(key)];
    if (modifiers & mod_alt)
        return from(r.alt);
    if (modifiers & mod_ctrl)
        return from(r.ctrl);
    if (modifiers & mod_shift)
        return from(r.shift);
    return from(r.plain);
}

key_press press_alt_char(int c)
{
    // Scan codes of the letter keys, a to z, by their place on the keyboard.
    static const uint8_t letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (c >= 'A' && c <= 'Z')
        c += 'a' - 'A';
    if (c >= 'a' && c <= 'z')
        return from(ext(letters[c - 'a']));
    // The top row: Alt+1 to Alt+9, Alt+0, then - and =.
    if (c >= '1' && c <= '9')
        return from(ext(uint8_t(0x78 + (c - '1'))));
    if (c == '0')
        return from(ext(0x81));
    if (c == '-')
        return from(ext(0x82));
    if (c == '=')
        return from(ext(0x83));
    return no_press;
}

key_press press_ctrl_letter(int letter)
{
    if (letter >= 'A' && letter <= 'Z')
        letter += 'a' - 'A';
    if (letter < 'a' || letter > 'z')
        return no_press;
    if (letter == 'c')
        return from(hot(hotkey::break_run));
    return from(chr(uint8_t(letter - 'a' + 1)));
}

key_press press_char(uint8_t code)
{
    return from(chr(code));
}
