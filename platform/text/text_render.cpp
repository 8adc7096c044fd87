#include "text_render.h"

const uint32_t text_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The underline cursor of the colour text modes: the cell's last two scan
// lines, in its foreground colour.
static const int cursor_top = 14;
static const int cursor_bottom = 15;

// The ninth pixel column repeats the eighth for the line-drawing codes, so
// that their lines run on into the next cell; elsewhere it is background.
static bool repeats_eighth_column(uint8_t code)
{
    return code >= 0xC0 && code <= 0xDF;
}

void render_text_cell(const text_screen& screen, const vga_font& font, int row, int column,
                      uint32_t* pixels)
{
    if (row < 0 || row >= text_rows || column < 0 || column >= text_columns)
        return;
    const text_cell& cell = screen.cells[row][column];
    uint32_t foreground = text_palette[cell.attribute & 0x0F];
    uint32_t background = text_palette[cell.attribute >> 4];
    bool cursor_here = screen.cursor_shown && screen.cursor_row == row &&
                       screen.cursor_column == column;
    const uint8_t* glyph = font.glyphs[cell.code];
    bool ninth = repeats_eighth_column(cell.code);
    uint32_t* top_left = pixels + row * cell_height * text_pixels_wide + column * cell_width;
    for (int y = 0; y < cell_height; ++y) {
        uint32_t* out = top_left + y * text_pixels_wide;
        // Bits 8..1 are the glyph's eight columns, bit 0 the ninth.
        unsigned bits = unsigned(glyph[y]) << 1 | (ninth ? glyph[y] & 1u : 0u);
        if (cursor_here && y >= cursor_top && y <= cursor_bottom)
            bits = 0x1FF;
        for (int x = 0; x < cell_width; ++x)
            out[x] = (bits >> (cell_width - 1 - x)) & 1 ? foreground : background;
    }
}

void render_text_screen(const text_screen& screen, const vga_font& font, uint32_t* pixels)
{
    for (int row = 0; row < text_rows; ++row)
        for (int column = 0; column < text_columns; ++column)
            render_text_cell(screen, font, row, column, pixels);
}
