// The 16 display colours as a terminal's own colours: direct 24-bit
// colour, the 256-colour xterm palette, or the 16 ANSI colours.
#pragma once
#include <cstdint>

enum class colour_depth { direct, indexed_256, indexed_16 };

// background[i]: entry i shows the same colour as entry 0, the colour the
// screen is cleared to.
void background_entries(const uint32_t rgb[16], bool background[16]);

// out[i] for each 0x00RRGGBB entry: the entry itself when direct, an index
// 16..255 of the 6x6x6 cube and grey ramp (0..15 are left alone: terminals
// theme them), or an ANSI index 0..15. An entry that differs from the
// background never gets the background's terminal colour, so that no line
// vanishes into it.
void terminal_colours(const uint32_t rgb[16], colour_depth depth, uint32_t out[16]);

// The terminal colour that shows black, for the margins round the picture.
uint32_t terminal_black(colour_depth depth);

// Appends the SGR parameters that set the foreground (or background) to a
// terminal colour, such as "38;2;255;0;0" or "94".
void append_colour_parameters(char*& at, colour_depth depth, bool foreground, uint32_t colour);
