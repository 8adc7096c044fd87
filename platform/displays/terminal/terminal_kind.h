// What a terminal can show of the graphics screen, told from its
// environment (TERM, COLORTERM, TERM_PROGRAM, VTE_VERSION...) by chafa's
// terminal database, as the chafa tool decides: kitty images where the
// terminal speaks kitty's protocol, else sixels where it draws them, else
// block symbols in the most colours it has.
#pragma once

#include "displays/display_device.h"
#include "terminal_colours.h"

enum class picture_kind { symbols, sixel, kitty };

struct terminal_kind {
    picture_kind picture;
    colour_depth depth;  // colours of the block symbols (the Linux console's: its own, set)
    bool quarters;       // quadrant blocks; false: half blocks only (the Linux console)
    // The terminal lays a new sixel image over the pixels of the ones
    // under it, so that a frame need only set the pixels that changed:
    // xterm (which says so in XTERM_VERSION) and the DEC terminals. Others
    // replace whole cells of images. (kitty 0.26 does not show an edit of
    // an image's frame, so its images are always sent whole.)
    bool image_layers;
    // The locale is not UTF-8 (LC_ALL=C): no block glyphs, cells drawn as
    // spaces in the colour of their picture.
    bool spaces_only = false;
    // The largest sixel image the terminal takes, as it says; 0 when not
    // told (xterm refuses images over 1000x1000 by default).
    int sixel_w = 0, sixel_h = 0;
    // Sixel images padded with black to whole cells: mlterm (MLTERM in the
    // environment) leaves the rest of a cell an image reaches as it was.
    bool whole_cells = false;
};

// environment: NAME=VALUE texts ending in nullptr, as environ.
// best: as the terminal's environment tells; the others force that kind
// (the colours and blocks still as told).
terminal_kind detect_terminal(terminal_drawing choice, const char* const* environment);
