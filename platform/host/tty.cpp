#include "tty.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

static bool in_tty = false;
static bool out_tty = false;
static bool saved = false;
static termios saved_modes;
static volatile sig_atomic_t alternate = 0;
static volatile sig_atomic_t redraw_count = 0;

static constexpr char enter_alternate[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
static constexpr char leave_alternate[] = "\x1b[?25h\x1b[?1049l";

static void enter_raw_mode()
{
    termios raw = saved_modes;
    // Keys arrive one by one and unechoed; ISIG is kept so Ctrl-C stays the
    // break key; Enter must read as 13, as on a PC.
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= tcflag_t(~(ICRNL | INLCR | IGNCR | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void tty_restore()
{
    if (alternate) {
        alternate = 0;
        tty_write(leave_alternate, sizeof leave_alternate - 1);
    }
    if (saved)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

void tty_enter_alternate()
{
    if (alternate)
        return;
    tty_write(enter_alternate, sizeof enter_alternate - 1);
    alternate = 1;
}

void tty_leave_alternate()
{
    if (!alternate)
        return;
    alternate = 0;
    tty_write(leave_alternate, sizeof leave_alternate - 1);
}

tty_extent tty_measure()
{
    winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
        return {80, 25, 0, 0};
    return {size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

void tty_note_redraw()
{
    redraw_count = redraw_count + 1;
}

int tty_redraw_count()
{
    return redraw_count;
}

bool tty_in_alternate()
{
    return alternate != 0;
}

void tty_resume()
{
    if (saved)
        enter_raw_mode();
}

void tty_start()
{
    in_tty = isatty(STDIN_FILENO) == 1;
    out_tty = isatty(STDOUT_FILENO) == 1;
    if (in_tty && tcgetattr(STDIN_FILENO, &saved_modes) == 0) {
        saved = true;
        enter_raw_mode();
    }
}

bool tty_taken()
{
    return saved;
}

bool stdin_is_terminal()
{
    return in_tty;
}

bool stdout_is_terminal()
{
    return out_tty;
}

void tty_write(const char* bytes, size_t count)
{
    while (count > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // text output results are not examined
        }
        bytes += n;
        count -= size_t(n);
    }
}

void tty_write(const char* text)
{
    tty_write(text, std::strlen(text));
}
