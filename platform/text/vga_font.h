// The VGA's 8x16 character shapes for the 256 PC character codes, taken at
// run time from the Linux console fonts of Debian's console-setup-linux
// package (drawn after the VGA's own font), through their Unicode tables.
#pragma once
#include <cstdint>
#include <string>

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

// Where console-setup-linux puts its fonts.
extern const char* const vga_font_folder;

// The VGA font from the console fonts in folder (nullptr: vga_font_folder):
// FullGreek-VGA16, the one whose shapes are the VGA's, box drawing and
// pictographs included, and Uni2-VGA16 for the few accented letters it
// lacks. False, with why naming the file and the package, when a font is
// missing or not a whole 8x16 console font.
bool load_vga_font(const char* folder, vga_font& font, std::string& why);

// The VGA font from one console font file, gzip-compressed or not, 8x16.
bool load_vga_font_file(const char* path, vga_font& font, std::string& why);
