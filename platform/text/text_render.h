// The text screen as the VGA shows it: 720x400 pixels, each character cell
// 9 pixels wide and 16 high, in the 16 colours of the text palette.
#pragma once
#include <cstdint>

#include "text_screen.h"
#include "vga_font.h"

constexpr int cell_width = 9;
constexpr int cell_height = 16;
constexpr int text_pixels_wide = text_columns * cell_width;  // 720
constexpr int text_pixels_high = text_rows * cell_height;    // 400

// 0x00RRGGBB of the 16 text colours (an attribute's low nibble is the
// foreground, its high nibble the background; no blinking).
extern const uint32_t text_palette[16];

// Every cell into pixels, text_pixels_wide x text_pixels_high, row by row.
void render_text_screen(const text_screen& screen, const vga_font& font, uint32_t* pixels);
// One cell, with the cursor when it stands there and is shown: after a cell
// or the cursor changed, only those cells need drawing again.
void render_text_cell(const text_screen& screen, const vga_font& font, int row, int column,
                      uint32_t* pixels);
