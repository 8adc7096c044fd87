#include "tty.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

static bool in_tty = false;
static bool out_tty = false;
static bool saved = false;
static termios saved_modes;
// The terminal whose modes were taken: standard input's, else standard
// output's, where the picture is drawn while keys come from a pipe.
static int modes_fd = STDIN_FILENO;
static volatile sig_atomic_t alternate = 0;
static volatile sig_atomic_t redraw_count = 0;

static constexpr char enter_alternate[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
static constexpr char leave_alternate[] = "\x1b[?25h\x1b[?1049l";
// The Linux console's palette reset to its defaults (console_codes(4)).
static volatile sig_atomic_t console_colours = 0;
static constexpr char reset_console_colours[] = "\x1b]R";

static void enter_raw_mode()
{
    termios raw = saved_modes;
    // Keys arrive one by one and unechoed; ISIG is kept so Ctrl-C stays the
    // break key; Enter must read as 13, as on a PC.
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= tcflag_t(~(ICRNL | INLCR | IGNCR | IXON));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(modes_fd, TCSANOW, &raw);
}

// On the way out the terminal may have stopped reading (a stalled SSH
// link): what fits goes at once and the rest is dropped, so that nothing
// holds the end of the run up. Safe inside a signal handler.
static void write_what_fits(const char* bytes, size_t count)
{
    int saved_errno = errno;
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0 &&
        ((flags & O_NONBLOCK) || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) == 0)) {
        while (count > 0) {
            ssize_t n = write(STDOUT_FILENO, bytes, count);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes += n;
            count -= size_t(n);
        }
        if (!(flags & O_NONBLOCK))
            fcntl(STDOUT_FILENO, F_SETFL, flags);  // the shell's terminal as it was
    }
    errno = saved_errno;
}

void tty_restore()
{
    if (console_colours) {
        console_colours = 0;
        write_what_fits(reset_console_colours, sizeof reset_console_colours - 1);
    }
    if (alternate) {
        alternate = 0;
        write_what_fits(leave_alternate, sizeof leave_alternate - 1);
    }
    if (saved)
        tcsetattr(modes_fd, TCSANOW, &saved_modes);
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
    if (console_colours) {
        console_colours = 0;
        tty_write(reset_console_colours, sizeof reset_console_colours - 1);
    }
    if (!alternate)
        return;
    alternate = 0;
    tty_write(leave_alternate, sizeof leave_alternate - 1);
}

void tty_console_colours_taken()
{
    console_colours = 1;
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
    // Keys piped in while the picture is drawn on a terminal: what is typed
    // there is neither echoed over the picture nor held for Enter either.
    modes_fd = in_tty ? STDIN_FILENO : STDOUT_FILENO;
    if ((in_tty || out_tty) && tcgetattr(modes_fd, &saved_modes) == 0) {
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

static volatile sig_atomic_t gone = 0;

bool tty_gone()
{
    return gone != 0;
}

void tty_write(const char* bytes, size_t count)
{
    while (count > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The terminal hung up (its window closed, its link lost).
            if (out_tty && (errno == EIO || errno == ENXIO))
                gone = 1;
            return;  // text output results are not examined otherwise
        }
        bytes += n;
        count -= size_t(n);
    }
}

void tty_write(const char* text)
{
    tty_write(text, std::strlen(text));
}

// The terminal's compiled terminfo entry (TERM's name under one of the
// folders the terminfo library looks in), read whole; empty when none.
static std::string terminfo_entry(const char* term)
{
    std::string folders;
    if (const char* own = std::getenv("TERMINFO"))
        folders += std::string(own) + ":";
    if (const char* home = std::getenv("HOME"))
        folders += std::string(home) + "/.terminfo:";
    if (const char* more = std::getenv("TERMINFO_DIRS"))
        folders += std::string(more) + ":";
    folders += "/etc/terminfo:/lib/terminfo:/usr/share/terminfo";
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", unsigned(uint8_t(term[0])));
    size_t at = 0;
    while (at <= folders.size()) {
        size_t end = folders.find(':', at);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(at, end - at);
        at = end + 1;
        if (folder.empty())
            continue;
        for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
            std::FILE* f = std::fopen((folder + "/" + sub + "/" + term).c_str(), "rb");
            if (!f)
                continue;
            std::string entry;
            char block[4096];
            size_t n;
            while (entry.size() < (1 << 20) && (n = std::fread(block, 1, sizeof block, f)) > 0)
                entry.append(block, n);
            std::fclose(f);
            return entry;
        }
    }
    return {};
}

// Whether a compiled entry has cup, the cursor's move to a row and column
// (string capability 10), in the legacy or the 32-bit number format.
static bool entry_has_cup(const std::string& entry)
{
    auto word = [&](size_t at) {
        return at + 1 < entry.size() ? int(uint8_t(entry[at])) | int(uint8_t(entry[at + 1])) << 8
                                     : -1;
    };
    int magic = word(0);
    if (magic != 0432 && magic != 01036)
        return true;  // a format not known: taken at its word
    int names = word(2), bools = word(4), numbers = word(6), strings = word(8);
    if (names < 0 || bools < 0 || numbers < 0 || strings <= 10)
        return false;
    size_t at = 12 + size_t(names) + size_t(bools);
    at += at % 2;  // numbers start on an even byte
    at += size_t(numbers) * (magic == 01036 ? 4 : 2);
    int offset = word(at + 2 * 10);
    return offset >= 0 && offset != 0xFFFF && offset != 0xFFFE;
}

const char* tty_unaddressable()
{
    static bool known = false;
    static const char* why = nullptr;
    if (known)
        return why;
    known = true;
    const char* term = std::getenv("TERM");
    if (!term || !*term)
        why = "TERM is not set";
    else if (std::strcmp(term, "dumb") == 0 || std::strncmp(term, "dumb-", 5) == 0)
        why = "TERM=dumb";
    else if (std::strchr(term, '/') == nullptr) {
        // A terminal with no entry here may be any: only a known entry
        // without cursor moves says no.
        std::string entry = terminfo_entry(term);
        if (!entry.empty() && !entry_has_cup(entry))
            why = "its terminfo entry has no cursor addressing";
    }
    return why;
}

// The value of name in environment, or nullptr.
static const char* named(const char* const* environment, const char* name)
{
    size_t length = std::strlen(name);
    for (const char* const* e = environment; e && *e; ++e)
        if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=')
            return *e + length + 1;
    return nullptr;
}

bool locale_is_utf8(const char* const* environment)
{
    // The first of these that is set and not empty names the locale of
    // characters; none is the C locale.
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = named(environment, name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale)
        return false;
    const char* codeset = std::strchr(locale, '.');
    if (!codeset)
        return false;
    ++codeset;
    return strncasecmp(codeset, "utf-8", 5) == 0 || strncasecmp(codeset, "utf8", 4) == 0;
}

// Keys typed while the terminal was asked something, kept for the keys.
static char typed[256];
static size_t typed_length = 0;

void tty_keep_typed(const char* bytes, size_t count)
{
    if (count > sizeof typed - typed_length)
        count = sizeof typed - typed_length;
    std::memcpy(typed + typed_length, bytes, count);
    typed_length += count;
}

size_t tty_take_typed(unsigned char* bytes, size_t room)
{
    size_t n = typed_length < room ? typed_length : room;
    std::memcpy(bytes, typed, n);
    std::memmove(typed, typed + n, typed_length - n);
    typed_length -= n;
    return n;
}
