#include "text_screen.h"

static void blank_row(text_screen& screen, int row, uint8_t attribute)
{
    for (text_cell& cell : screen.cells[row])
        cell = text_cell{' ', attribute};
}

void text_clear(text_screen& screen)
{
    for (int row = 0; row < text_rows; ++row)
        blank_row(screen, row, text_default_attribute);
    screen.cursor_row = 0;
    screen.cursor_column = 0;
}

void text_set_cursor(text_screen& screen, int16_t row, int16_t column)
{
    if (row < 0 || row >= text_rows || column < 0 || column >= text_columns)
        return;
    screen.cursor_row = row;
    screen.cursor_column = column;
}

void text_show_cursor(text_screen& screen, bool shown)
{
    screen.cursor_shown = shown;
}

// The BIOS fills the row that scrolls in with the attribute of the cell the
// cursor then stands on.
static void scroll_up(text_screen& screen)
{
    uint8_t attribute = screen.cells[text_rows - 1][screen.cursor_column].attribute;
    for (int row = 1; row < text_rows; ++row)
        for (int column = 0; column < text_columns; ++column)
            screen.cells[row - 1][column] = screen.cells[row][column];
    blank_row(screen, text_rows - 1, attribute);
}

static void line_feed(text_screen& screen)
{
    if (screen.cursor_row < text_rows - 1)
        ++screen.cursor_row;
    else
        scroll_up(screen);
}

void text_put(text_screen& screen, uint8_t code)
{
    switch (code) {
    case 7:  // the bell: a beep, nothing on screen
        return;
    case 8:
        if (screen.cursor_column > 0)
            --screen.cursor_column;
        return;
    case 10: line_feed(screen); return;
    case 13: screen.cursor_column = 0; return;
    default: break;
    }
    screen.cells[screen.cursor_row][screen.cursor_column].code = code;
    if (++screen.cursor_column == text_columns) {
        screen.cursor_column = 0;
        line_feed(screen);
    }
}

void text_write(text_screen& screen, const char* text)
{
    for (; *text; ++text)
        text_put(screen, uint8_t(*text));
}

void text_new_line(text_screen& screen)
{
    text_put(screen, 13);
    text_put(screen, 10);
}
