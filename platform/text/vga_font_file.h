// The VGA font read from the Linux console fonts of Debian's
// console-setup-linux package, through their Unicode tables: what the build
// turns into the programs' own font, and what tests compare it with.
#pragma once
#include <string>

#include "vga_font.h"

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
