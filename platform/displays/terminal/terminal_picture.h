// The 16-colour graphics screen shown inside the terminal itself, for a
// display that owns the terminal (alternate screen entered, cursor
// hidden): every frame is one byte string, to be written at once.
#pragma once
#include <cstdint>
#include <string>

#include "screen/screen.h"
#include "terminal_kind.h"

// How pictures are drawn from now on (detect_terminal tells what the
// terminal can show); the next frame draws the whole terminal.
void terminal_picture_setup(const terminal_kind& kind);

// The terminal's size in cells, and in pixels (TIOCGWINSZ's ws_xpixel and
// ws_ypixel) or 0 when it does not say.
struct terminal_size {
    int cols, rows;
    int px_w, px_h;
};

// Replaces out with what draws pixels (height rows of 640 colour indices,
// height 480 or 350) in the colours rgb (0x00RRGGBB, as display_palette
// gives them): the largest 4:3 picture the terminal holds, centred, black
// round it, from the top left cell on (cursor moves included). Block
// symbols send only the cells changed since the previous frame; out is
// left empty when nothing changed at all. Once sizes are steady no frame
// allocates, out keeping its capacity.
// changed: the screen's tiles changed since the previous frame rendered
// (tiles_take), so that only the cells and image rows they reach are
// worked out again; nullptr when not known, the whole screen then compared
// with the previous frame's.
void terminal_picture_render(const uint8_t* pixels, int height, const uint32_t rgb[16],
                             const terminal_size& size, const tile_map* changed, std::string& out);
void terminal_picture_render(const uint8_t* pixels, int height, const uint32_t rgb[16],
                             const terminal_size& size, std::string& out);

// Someone else drew on the terminal (cleared it, wrote text, or set its
// colours back): the next frame draws it whole.
void terminal_picture_redraw_all();

// Whether frames set the terminal's own colours to the picture's: block
// symbols on the Linux console (colour_depth::linux_console), its 16
// colours set (ESC ] P) whenever the picture's change, only those that
// changed; the terminal's own are to be put back (ESC ] R) when the
// picture goes.
bool terminal_picture_sets_colours();
