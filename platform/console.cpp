#include "console.h"

#include <cstdio>
#include <cstring>

#include "terminal.h"

// Where the cursor stands, counted from 0.
static int16_t row = 0;
static int16_t column = 0;

void console_clear()
{
    if (stdout_is_terminal())
        terminal_write("\x1b[0m\x1b[H\x1b[2J");
    else if (column != 0)
        terminal_write("\n");  // plain text: the screen's last row ends
    row = 0;
    column = 0;
}

static void plain_move(int16_t to_row, int16_t to_column)
{
    if (to_row < row || (to_row == row && to_column < column)) {
        terminal_write("\n");
        ++row;
        column = 0;
    }
    for (; row < to_row; ++row) {
        terminal_write("\n");
        column = 0;
    }
    for (; column < to_column; ++column)
        terminal_write(" ");
}

void console_set_cursor(int16_t to_row, int16_t to_column)
{
    if (to_row < 0 || to_column < 0)
        return;
    if (stdout_is_terminal()) {
        char sequence[32];
        std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", to_row + 1, to_column + 1);
        terminal_write(sequence);
        row = to_row;
        column = to_column;
    } else {
        plain_move(to_row, to_column);
    }
}

void console_write(const char* text)
{
    size_t length = std::strlen(text);
    terminal_write(text, length);
    column = int16_t(column + length);
}

void console_new_line()
{
    terminal_write(stdout_is_terminal() ? "\r\n" : "\n");
    ++row;
    column = 0;
}

void console_finish()
{
    if (column != 0)
        console_new_line();
}

bool console_at_line_start()
{
    return column == 0;
}
