// The screen of the virtual PC: text mode is the terminal the program runs
// in (or the window, started with no terminal), the 16-colour graphics
// modes are a software framebuffer shown by the display chosen at start: a
// window, the terminal itself, or nothing when headless.
#pragma once
#include <cstdint>

// Graphics modes of the 16-colour adapters.
constexpr int16_t mode_vga_640x480 = 0x12;
constexpr int16_t mode_ega_640x350 = 0x10;

// Nonzero when the mode was entered; 0 when the adapter lacks it or it
// cannot be shown, and then nothing has changed.
int16_t set_video_mode(int16_t mode);

// Back to the text mode in effect at program start, screen cleared.
void restore_video_mode();

// Loads all 16 entries (0x00BBGGRR, 6-bit components) at once.
void remap_all_palette(const int32_t palette[16]);

// Colour index for later line_to calls.
void set_colour(int16_t index);

void move_to(int16_t x, int16_t y);

// Solid line from the current position to (x, y), both ends set, pixels
// overwritten, clipped to the screen; (x, y) becomes current.
void line_to(int16_t x, int16_t y);

// The same line from (x1, y1) to (x2, y2), in its own colour.
void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);

// Graphics: every pixel to index 0. Text: blank, light grey on black,
// cursor to the top left corner.
void clear_screen();

// Text cursor on page 0; row and column count from 0.
void set_cursor(int16_t row, int16_t column);

// Writes the text at the cursor. The full edition's console adds nothing;
// the VGA edition's runtime ends the text with a line end.
void put_text(const char* text);
