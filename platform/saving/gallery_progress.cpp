#include "gallery_progress.h"

#include <csignal>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "host/host.h"

// The text screen writes down to row 20 (the title ends on row 18, the
// message for a missing adapter stands on row 20): a terminal no taller
// has no row to spare.
constexpr int text_rows_in_use = 20;
constexpr int64_t update_gap_us = 100000;

// What a signal handler may look at: the row shown (from 1; 0 for none),
// whether a line is being written, whether a count is held back.
static volatile sig_atomic_t shown_row = 0;
static volatile sig_atomic_t writing = 0;
static volatile sig_atomic_t holding = 0;
static bool shown_here = false;
static int64_t figure_limit = 0;
static int64_t held_count = 0;
static int64_t last_write_us = 0;
static bool ever_written = false;

// The folder as messages show it, worked out once.
static char folder[512];

// A line of bytes being built in a fixed buffer; whatever does not fit is
// dropped.
struct line_buffer {
    char* bytes;
    size_t capacity;
    size_t length;
};

static void append(line_buffer& line, const char* bytes, size_t count)
{
    if (count > line.capacity - line.length)
        count = line.capacity - line.length;
    std::memcpy(line.bytes + line.length, bytes, count);
    line.length += count;
}

static void append(line_buffer& line, const char* text)
{
    append(line, text, std::strlen(text));
}

// Digits by hand: a signal handler may not call the stdio formatters.
static void append_number(line_buffer& line, int64_t value)
{
    char digits[24];
    size_t count = 0;
    uint64_t rest = value < 0 ? 0 : uint64_t(value);
    do {
        digits[sizeof digits - 1 - count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    append(line, digits + sizeof digits - count, count);
}

static void append_go_to_row(line_buffer& line, int row)
{
    append(line, "\x1b[");
    append_number(line, row);
    append(line, ";1H");
}

void gallery_progress_start(const std::string& save_folder, int64_t figures, bool terminal_free)
{
    figure_limit = figures;
    shown_here = figures > 0 && !save_folder.empty() && stdout_is_terminal() && terminal_free;
    if (!shown_here)
        return;
    std::string quoted = quoted_value(save_folder.c_str());
    size_t length = quoted.size() < sizeof folder ? quoted.size() : sizeof folder - 1;
    std::memcpy(folder, quoted.data(), length);
    folder[length] = '\0';
}

// Appends text up to cells terminal cells. A character beyond ASCII is
// counted as two cells, as wide as it can be, so the line never reaches the
// last column (where a terminal may wrap it and scroll the screen).
static int append_cut(line_buffer& line, const char* text, int cells)
{
    int used = 0;
    for (const char* p = text; *p;) {
        size_t length = 1;
        if (static_cast<unsigned char>(*p) >= 0x80)
            while ((static_cast<unsigned char>(p[length]) & 0xC0) == 0x80)
                ++length;
        int width = length == 1 ? 1 : 2;
        if (used + width > cells)
            break;
        append(line, p, length);
        used += width;
        p += length;
    }
    return used;
}

// A terminal that has stopped reading (scrolled back, its window stopped,
// the connection stalled) must not hold the gallery up: a line it cannot
// take now is dropped, and the count shown at the next gap. A terminal with
// room for more reports it as writable, and a line takes little of it.
static bool terminal_takes_a_line()
{
    pollfd fd = {STDOUT_FILENO, POLLOUT, 0};
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLOUT);
}

static void show(int64_t saved)
{
    if (!terminal_takes_a_line()) {
        last_write_us = monotonic_us();
        ever_written = true;
        return;
    }
    holding = 0;
    tty_extent size = tty_measure();
    int row = size.rows > text_rows_in_use && size.cols > 1 ? size.rows : 0;
    char bytes[1024];
    line_buffer line = {bytes, sizeof bytes, 0};
    append(line, "\x1b"
                 "7");
    // Resized since the last line: the old one goes first, where it is
    // still on the screen.
    int old_row = shown_row;
    bool old_stays = old_row != 0 && old_row != row && old_row <= size.rows;
    if (old_stays) {
        append_go_to_row(line, old_row);
        append(line, "\x1b[2K");
    }
    last_write_us = monotonic_us();
    ever_written = true;
    if (row == 0 && !old_stays) {
        shown_row = 0;  // a terminal too short for it
        return;
    }
    if (row != 0) {
        char counts[64];
        line_buffer text = {counts, sizeof counts - 1, 0};
        append(text, "saved ");
        append_number(text, saved);
        append(text, " of ");
        append_number(text, figure_limit);
        append(text, " to ");
        counts[text.length] = '\0';
        append_go_to_row(line, row);
        int room = size.cols - 1;
        room -= append_cut(line, counts, room);
        append_cut(line, folder, room);
        append(line, "\x1b[K");
    }
    append(line, "\x1b"
                 "8");
    writing = 1;
    shown_row = row;
    tty_write(line.bytes, line.length);
    writing = 0;
}

void gallery_progress_saved(int64_t saved)
{
    if (!shown_here)
        return;
    held_count = saved;
    holding = 1;
    gallery_progress_keep_up(monotonic_us());
}

void gallery_progress_keep_up(int64_t now_us)
{
    if (holding && (!ever_written || now_us - last_write_us >= update_gap_us))
        show(held_count);
}

int64_t gallery_progress_due_us()
{
    if (!holding)
        return -1;
    return ever_written ? last_write_us + update_gap_us : 0;
}

void gallery_progress_erase()
{
    holding = 0;
    // A line cut short by a signal leaves the terminal's saved cursor in
    // doubt: better a line left standing than a cursor put somewhere else.
    int row = shown_row;
    if (row == 0 || writing)
        return;
    shown_row = 0;
    char bytes[64];
    line_buffer line = {bytes, sizeof bytes, 0};
    append(line, "\x1b"
                 "7");
    append_go_to_row(line, row);
    append(line, "\x1b[2K\x1b"
                 "8");
    tty_write(line.bytes, line.length);
}
