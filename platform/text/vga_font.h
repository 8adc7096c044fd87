// The VGA's 8x16 character shapes for the 256 PC character codes, built
// into the programs: converted when they are built from the Linux console
// fonts of Debian's console-setup-linux package (drawn after the VGA's own
// font), so that the text screen needs no file at run time.
#pragma once
#include <cstdint>

constexpr int glyph_width = 8;
constexpr int glyph_height = 16;

struct vga_font {
    // One byte per pixel row, bit 7 the leftmost pixel.
    uint8_t glyphs[256][glyph_height];
    // Codes that no font had a shape for, shown with a stand-in instead
    // (the font's replacement character, else its question mark).
    bool missing[256];
    int16_t missing_count;
};

// The shapes made when the programs were built.
extern const vga_font builtin_vga_font;
