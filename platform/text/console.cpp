#include "console.h"

#include <cstring>

#include "host/host.h"
#include "text_screen.h"
#include "text_view.h"

// The text screen as the program wrote it, kept so that the terminal can
// be drawn again whenever it needs to be.
static text_screen screen = [] {
    text_screen s;
    text_clear(s);
    s.cursor_shown = true;
    return s;
}();

static uint64_t changes = 0;
static bool hidden = false;

void console_hide()
{
    hidden = true;
}

const text_screen& console_screen()
{
    return screen;
}

uint64_t console_changes()
{
    return changes;
}

// Plain output (standard output not a terminal): where the text stands,
// counted from 0, laid out with line ends and blanks.
static int16_t row = 0;
static int16_t column = 0;

void console_clear()
{
    ++changes;
    text_clear(screen);
    if (hidden)
        return;
    if (stdout_is_terminal()) {
        text_view_cleared();
        text_view_sync(screen);
    } else if (column != 0) {
        tty_write("\n");  // plain text: the screen's last row ends
    }
    row = 0;
    column = 0;
}

static void plain_move(int16_t to_row, int16_t to_column)
{
    if (to_row < row || (to_row == row && to_column < column)) {
        tty_write("\n");
        ++row;
        column = 0;
    }
    for (; row < to_row; ++row) {
        tty_write("\n");
        column = 0;
    }
    for (; column < to_column; ++column)
        tty_write(" ");
}

void console_set_cursor(int16_t to_row, int16_t to_column)
{
    if (to_row < 0 || to_column < 0)
        return;
    text_set_cursor(screen, to_row, to_column);
    ++changes;
    if (hidden)
        return;
    if (stdout_is_terminal())
        text_view_sync(screen);
    else
        plain_move(to_row, to_column);
}

void console_write(const char* text)
{
    ++changes;
    text_write(screen, text);
    if (hidden)
        return;
    if (stdout_is_terminal()) {
        text_view_sync(screen);
    } else {
        size_t length = std::strlen(text);
        tty_write(text, length);
        column = int16_t(column + length);
    }
}

void console_new_line()
{
    ++changes;
    text_new_line(screen);
    if (hidden)
        return;
    if (stdout_is_terminal()) {
        text_view_sync(screen);
    } else {
        tty_write("\n");
        ++row;
        column = 0;
    }
}

void console_keep_up()
{
    if (!hidden && stdout_is_terminal() && text_view_stale())
        text_view_sync(screen);
}

void console_finish()
{
    if (hidden)
        return;
    if (!stdout_is_terminal()) {
        if (column != 0)
            console_new_line();
        return;
    }
    text_view_finish();
    // The shell's prompt goes below the program's last words.
    if (screen.cursor_column != 0)
        tty_write("\r\n");
    screen.cursor_column = 0;
}

bool console_at_line_start()
{
    return stdout_is_terminal() ? screen.cursor_column == 0 : column == 0;
}
