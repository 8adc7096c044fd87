// Where the graphics screen goes in the terminal: the largest 4:3 picture
// that fits, centred, as a period monitor showed every mode (640x350 too).
#pragma once

// The terminal's size in cells and the size of one cell in pixels.
struct cell_grid {
    int cols, rows;
    int cell_w, cell_h;
};

// The cell size from the terminal's size in pixels (TIOCGWINSZ); 0 when
// the terminal does not say, and then 8x16, a VGA text cell, whose
// pictures stay inside a terminal of any usual font.
cell_grid terminal_cells(int cols, int rows, int px_w, int px_h);

// A picture's place: its top-left cell (from 0), the cells it covers and
// its size in pixels.
struct picture_place {
    int col, row;
    int cols, rows;
    int width, height;
};

// Whole cells of the 4:3 shape: for symbols, and for an image that the
// terminal stretches over cells. width and height are the cells' pixels.
picture_place place_in_cells(const cell_grid& grid);

// A 4:3 image of whole pixels, which starts at a cell and may end inside
// one: for images drawn pixel for pixel.
// most_w and most_h (when above 0) bound the image's pixels.
picture_place place_image(const cell_grid& grid, int most_w = 0, int most_h = 0);
