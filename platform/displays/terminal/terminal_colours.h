// The 16 display colours as a terminal's own colours: direct 24-bit
// colour, the 256-colour xterm palette, the 16 ANSI colours, or the Linux
// console's 16 colours set to the picture's own.
#pragma once
#include <cstdint>
#include <string>

// linux_console: the console (TERM=linux) whose 16 colours a program sets
// (OSC P, console_codes(4)), numbered as SGR numbers them: 0-7 for 30-37
// and 40-47, 8-15 for the bright 90-97 (the kernel puts colour n wherever
// SGR shows colour n). All 16 show as foregrounds, only 0-7 as
// backgrounds: 100-107 show as 40-47. 90-97 also set bold, which stays on
// for a 30-37 that follows until SGR 22 (or 0) puts it off.
enum class colour_depth { direct, indexed_256, indexed_16, linux_console };

// background[i]: entry i shows the same colour as entry 0, the colour the
// screen is cleared to.
void background_entries(const uint32_t rgb[16], bool background[16]);

// out[i] for each 0x00RRGGBB entry: the entry itself when direct, an index
// 16..255 of the 6x6x6 cube and grey ramp (0..15 are left alone: terminals
// theme them), an ANSI index 0..15, or the Linux console's colour that
// console_palette_for sets to it. An entry that differs from the
// background never gets the background's terminal colour, so that no line
// vanishes into it.
void terminal_colours(const uint32_t rgb[16], colour_depth depth, uint32_t out[16]);

// The terminal colour that shows black, for the margins round the picture.
uint32_t terminal_black(colour_depth depth);

// Appends the SGR parameters that set the foreground (or background) to a
// terminal colour, such as "38;2;255;0;0" or "94".
void append_colour_parameters(char*& at, colour_depth depth, bool foreground, uint32_t colour);

// The Linux console's 16 colours for a picture: 0 black, for the margins
// round it (and the background, when it is black); the background, if not,
// and the colours most entries show (those most lines are drawn in) as
// 1-7, which can be backgrounds too; the rest as 8-15. Each colour of the
// picture is a console colour of its own, exactly, but where there are 17
// (the background taking part, black for the margins besides): the least
// used then shows in its nearest.
struct console_palette {
    uint32_t rgb[16];      // what each console colour is set to (0x00RRGGBB)
    uint16_t used;         // bit n: colour n shows something; the others are left as they are
    uint8_t of_entry[16];  // the console colour each entry shows in
    // For each console colour the one of 0-7 nearest to it, never the
    // background's (a line stays visible): what shows in its place where
    // it must be a background. Colours 0-7 are their own.
    uint8_t ground[16];
};
void console_palette_for(const uint32_t rgb[16], console_palette& out);

// Appends ESC ] P n rrggbb for each colour used whose setting is not
// known to be what it needs: known (bit n) tells which colours of set are
// what the console has, and both are brought up to date.
void append_console_palette(const console_palette& palette, uint32_t set[16], uint16_t& known,
                            std::string& out);
