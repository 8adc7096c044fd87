#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <termios.h>
#include <unistd.h>

static bool in_tty = false;
static bool out_tty = false;
static bool saved = false;
static termios saved_modes;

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

void terminal_restore()
{
    if (saved)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

static void on_fatal_signal(int sig)
{
    terminal_restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Ctrl-Z: hand the terminal back while stopped, take it again on return.
static void on_stop_signal(int sig)
{
    terminal_restore();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::signal(sig, on_stop_signal);
    if (saved)
        enter_raw_mode();
}

// A signal ignored at start (nohup, a background job) stays ignored.
static void install(int sig, void (*handler)(int))
{
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
        return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

void terminal_start()
{
    in_tty = isatty(STDIN_FILENO) == 1;
    out_tty = isatty(STDOUT_FILENO) == 1;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                    SIGABRT})
        install(sig, on_fatal_signal);
    if (in_tty && tcgetattr(STDIN_FILENO, &saved_modes) == 0) {
        saved = true;
        install(SIGTSTP, on_stop_signal);
        enter_raw_mode();
    }
}

bool stdin_is_terminal()
{
    return in_tty;
}

bool stdout_is_terminal()
{
    return out_tty;
}

void terminal_write(const char* bytes, size_t count)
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

void terminal_write(const char* text)
{
    terminal_write(text, std::strlen(text));
}
