#include "text_view.h"

#include <cstdio>
#include <cstring>

#include "cp437.h"
#include "host/host.h"

static text_screen shown;  // what the terminal shows, as far as we know
static bool shown_cursor = true;
static int drawn_at_count = -1;  // the terminal's redraw count when last drawn whole
static tty_extent extent = {80, 25, 0, 0};
static bool note_shown = false;

// Room for a whole screen's worth of UTF-8 and cursor moves.
static char out[text_rows * (text_columns * 4 + 16) + 256];
static size_t out_length = 0;

static void put(const char* text, size_t length)
{
    if (out_length + length > sizeof out) {
        tty_write(out, out_length);
        out_length = 0;
    }
    std::memcpy(out + out_length, text, length);
    out_length += length;
}

static void put(const char* text)
{
    put(text, std::strlen(text));
}

static void move_to(int row, int column)
{
    char sequence[32];
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
    put(sequence);
}

extern "C" char** environ;

// Code page 437 past ASCII as UTF-8, or as '?' where the locale is not
// UTF-8 and the terminal would show its bytes as other characters.
static void put_code(uint8_t code)
{
    static const bool in_utf8 = locale_is_utf8(environ);
    uint32_t c = code == 0 ? ' ' : cp437_to_unicode(code);
    if (c >= 0x80 && !in_utf8)
        c = '?';
    char utf8[4];
    size_t n = 0;
    if (c < 0x80) {
        utf8[n++] = char(c);
    } else if (c < 0x800) {
        utf8[n++] = char(0xC0 | (c >> 6));
        utf8[n++] = char(0x80 | (c & 0x3F));
    } else {
        utf8[n++] = char(0xE0 | (c >> 12));
        utf8[n++] = char(0x80 | ((c >> 6) & 0x3F));
        utf8[n++] = char(0x80 | (c & 0x3F));
    }
    put(utf8, n);
}

static bool same(const text_cell& a, const text_cell& b)
{
    return a.code == b.code && a.attribute == b.attribute;
}

static void forget_shown()
{
    text_clear(shown);
    note_shown = false;
}

void text_view_cleared()
{
    drawn_at_count = -1;  // drawn afresh, from a cleared terminal, at the next sync
}

// A cell that shows something: not a blank.
static bool holds_text(const text_cell& cell)
{
    return cell.code != 0 && cell.code != ' ' && cell.code != 255;
}

// Whether a row or column the terminal lacks holds text: a title on rows
// 4-18 shows whole in 80x24, and then nothing is said.
static bool text_cut(const text_screen& screen)
{
    if (extent.cols >= text_columns && extent.rows >= text_rows)
        return false;
    for (int r = 0; r < text_rows; ++r)
        for (int c = r < extent.rows ? extent.cols : 0; c < text_columns; ++c)
            if (holds_text(screen.cells[r][c]))
                return true;
    return false;
}

// On the terminal's last row, the size needed first, all cut to the
// terminal's width.
static void show_note()
{
    char note[128];
    std::snprintf(note, sizeof note, "%dx%d needed: terminal too small (%dx%d)", text_columns,
                  text_rows, extent.cols, extent.rows);
    note[extent.cols < int(sizeof note) - 1 ? extent.cols : sizeof note - 1] = '\0';
    move_to(extent.rows - 1, 0);
    put("\x1b[7m");
    put(note);
    put("\x1b[0m\x1b[K");
    note_shown = true;
}

// The note's row shows the text screen again.
static void end_note()
{
    move_to(extent.rows - 1, 0);
    put("\x1b[K");
    int row = extent.rows - 1;
    if (row < text_rows)
        for (int c = 0; c < text_columns; ++c)
            shown.cells[row][c] = text_cell{' ', shown.cells[row][c].attribute};
    note_shown = false;
}

// A terminal that cannot move its cursor gets the text as plain lines, the
// rows printed so far kept: a change below them prints the rows down to
// the last that holds text, blank ones between included; a change among
// them prints again from there. Trailing blanks are left off.
static int printed_rows = 0;

static void sync_plain(const text_screen& screen)
{
    int first = 0;
    while (first < text_rows &&
           std::memcmp(screen.cells[first], shown.cells[first], sizeof screen.cells[first]) == 0)
        ++first;
    if (first == text_rows)
        return;
    int last = text_rows - 1;
    while (last >= 0) {
        int c = 0;
        while (c < text_columns && !holds_text(screen.cells[last][c]))
            ++c;
        if (c < text_columns)
            break;
        --last;
    }
    for (int r = first < printed_rows ? first : printed_rows; r <= last; ++r) {
        int end = text_columns;
        while (end > 0 && !holds_text(screen.cells[r][end - 1]))
            --end;
        for (int c = 0; c < end; ++c)
            put_code(screen.cells[r][c].code);
        put("\r\n");
    }
    printed_rows = last + 1;
    std::memcpy(shown.cells, screen.cells, sizeof shown.cells);
    tty_write(out, out_length);
    out_length = 0;
}

void text_view_sync(const text_screen& screen)
{
    if (tty_in_alternate())
        return;  // a picture is drawn over the text; it comes back as it was
    if (tty_unaddressable()) {
        sync_plain(screen);
        return;
    }
    if (tty_redraw_count() != drawn_at_count) {
        drawn_at_count = tty_redraw_count();
        extent = tty_measure();
        put("\x1b[0m\x1b[H\x1b[2J");
        forget_shown();
    }
    bool cut = text_cut(screen);
    if (!cut && note_shown)
        end_note();
    int rows = extent.rows < text_rows ? extent.rows : text_rows;
    if (cut && rows == extent.rows)
        --rows;  // the last row is the note's
    int columns = extent.cols < text_columns ? extent.cols : text_columns;
    for (int r = 0; r < rows; ++r) {
        int first = 0;
        while (first < columns && same(screen.cells[r][first], shown.cells[r][first]))
            ++first;
        if (first == columns)
            continue;
        int last = columns - 1;
        while (same(screen.cells[r][last], shown.cells[r][last]))
            --last;
        move_to(r, first);
        for (int c = first; c <= last; ++c) {
            put_code(screen.cells[r][c].code);
            shown.cells[r][c] = screen.cells[r][c];
        }
    }
    if (cut && !note_shown)
        show_note();
    int row = screen.cursor_row < rows ? screen.cursor_row : rows - 1;
    int column = screen.cursor_column < columns ? screen.cursor_column : columns - 1;
    move_to(row < 0 ? 0 : row, column < 0 ? 0 : column);
    if (screen.cursor_shown != shown_cursor) {
        put(screen.cursor_shown ? "\x1b[?25h" : "\x1b[?25l");
        shown_cursor = screen.cursor_shown;
    }
    tty_write(out, out_length);
    out_length = 0;
}

bool text_view_stale()
{
    return tty_redraw_count() != drawn_at_count && !tty_in_alternate();
}

void text_view_finish()
{
    if (!note_shown || tty_in_alternate())
        return;
    move_to(extent.rows - 1, 0);
    put("\x1b[K");
    tty_write(out, out_length);
    out_length = 0;
    note_shown = false;
}
