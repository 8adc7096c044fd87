// The picture as block symbols, two colours a cell: each cell split in
// quarters (the quadrant blocks) or in a top and a bottom half (the half
// blocks, for fonts without quadrants such as the Linux console's). Only
// cells that differ from what the previous frame left are sent.
#pragma once
#include <cstdint>
#include <string>

#include "picture_fit.h"
#include "terminal_colours.h"

struct cell_frame {
    // Colour indices, place.cols * 2 by place.rows * 2 for quarters,
    // place.cols by place.rows * 2 for halves, place.cols by place.rows
    // for spaces; rgb is what they show,
    // colour the terminal colour of each (terminal_colours).
    const uint8_t* sub;
    const uint32_t* rgb;
    const uint32_t* colour;
    colour_depth depth;
    bool quarters;
    bool spaces;  // one colour a cell (sub place.cols by place.rows): spaces
    picture_place place;
    int term_cols, term_rows;  // the margins round the picture are black
    // place.cols by place.rows flags: the cells whose parts may have
    // changed since the previous frame, the others left as they are shown;
    // nullptr: every cell compared with what is shown.
    const uint8_t* dirty;
    // With dirty, 2 * place.rows: each row's flags are [first, end) of it,
    // the cells outside left as they are shown.
    const int* dirty_span;
    // The Linux console's colours (depth linux_console), of which only 0-7
    // are backgrounds: a cell of one colour above 7 is a full block, one of
    // two has the one above 7 as its glyph's, and one of two above 7 shows
    // one of them in its ground. nullptr for other depths.
    const console_palette* console = nullptr;
};

// Appends to out what brings the terminal from the previous frame to this
// one; nothing when they are the same.
void draw_cells(const cell_frame& frame, std::string& out);

// The next draw_cells sends every cell of the terminal, as after a clear.
void forget_cells();
