// A terminal screen for the tests: takes the bytes a frame writes (cursor
// moves, colours, block glyphs, sixel and kitty images) and keeps what
// each cell shows, and faults the output could show on a real terminal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct screen_cell {
    uint32_t glyph = ' ';
    uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;  // colours as sent: RGB or an index
    bool colour_set = false;
};

// An image drawn at a cell, decoded back to colour indices of its palette.
struct screen_image {
    int col, row;
    int width, height;
    int cols, rows;             // cells a kitty image covers; 0 for sixels
    std::vector<int> pixels;    // -1 where the image set nothing
    std::vector<uint32_t> rgb;  // the palette it defined (sixel: 0..100 scaled to 0..255)
};

// The Linux console's colours as the kernel sets them at start, and again
// for ESC ] R, in the order SGR numbers them.
extern const uint32_t linux_console_default[16];

struct terminal_screen {
    int cols, rows;
    std::vector<screen_cell> cells;
    std::vector<screen_image> images;
    std::string faults;  // writes past the edge, unknown sequences, bad images
    // The Linux console, as its kernel takes SGR (console_codes(4)): the
    // colours cells keep are its colour numbers, 0-15 (a foreground 0-7
    // with bold on is 8-15; backgrounds 100-107 are 40-47); its 16 colours
    // are what ESC ] P set them to (or ESC ] R set back). A 38 or 48 is a
    // fault here.
    bool linux_console = false;
    uint32_t palette[16];
    int palette_sets = 0;  // colours set by ESC ] P
    terminal_screen(int c, int r, bool console = false)
        : cols(c), rows(r), cells(size_t(c) * size_t(r)), linux_console(console)
    {
        for (int i = 0; i < 16; ++i)
            palette[i] = linux_console_default[i];
    }
    const screen_cell& at(int col, int row) const
    {
        return cells[size_t(row) * size_t(cols) + size_t(col)];
    }
};

// Plays the bytes onto the screen.
void play(terminal_screen& screen, const std::string& bytes);

// The colour a cell shows in its quarter q (0 top left, 1 top right,
// 2 bottom left, 3 bottom right) or for halves (0 and 1 the top, 2 and 3
// the bottom).
uint32_t quarter_colour(const screen_cell& cell, int q);
