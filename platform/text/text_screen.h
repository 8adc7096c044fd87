// The virtual PC's 80x25 text screen as data: what the screen memory of a
// colour text mode holds (a character code and an attribute per cell) and
// where the cursor stands. Text goes in as the BIOS teletype writes it.
#pragma once
#include <cstdint>

constexpr int text_rows = 25;
constexpr int text_columns = 80;
// Light grey on black: the low nibble is the foreground, the high the background.
constexpr uint8_t text_default_attribute = 0x07;

struct text_cell {
    uint8_t code;  // code page 437
    uint8_t attribute;
};

struct text_screen {
    text_cell cells[text_rows][text_columns];
    int16_t cursor_row;     // from 0
    int16_t cursor_column;  // from 0
    bool cursor_shown;
};

// Every cell blank, light grey on black; the cursor to the top-left corner.
// Whether the cursor is shown is left as it was.
void text_clear(text_screen& screen);
// A place off the screen is ignored, the cursor stays where it was.
void text_set_cursor(text_screen& screen, int16_t row, int16_t column);
void text_show_cursor(text_screen& screen, bool shown);
// One byte as the BIOS teletype takes it: CR to the start of the row, LF one
// row down, BS one column left (never past the row's start, nothing erased),
// BEL nothing; any other code is put at the cursor, keeping the cell's
// attribute, and the cursor advances, on to the next row after the last
// column. Moving down from the bottom row scrolls the screen up one row.
void text_put(text_screen& screen, uint8_t code);
// Each byte of a NUL-ended text in turn.
void text_write(text_screen& screen, const char* text);
// CR and LF.
void text_new_line(text_screen& screen);
