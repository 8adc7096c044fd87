#include "signals.h"

#include <csignal>
#include <cstring>
#include <initializer_list>

#include "emergency.h"
#include "gallery_progress.h"
#include "terminal.h"

static void on_fatal_signal(int sig)
{
    emergency_cleanup();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Ctrl-Z: hand the terminal back while stopped, take it again on return.
static void on_stop_signal(int sig)
{
    // The shell has the screen while stopped; the next picture saved
    // shows the line again.
    gallery_progress_erase();
    terminal_restore();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::signal(sig, on_stop_signal);
    terminal_resume();
    terminal_note_redraw();
}

static void on_resize(int)
{
    terminal_note_redraw();
}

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

void signals_install()
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                    SIGABRT})
        install(sig, on_fatal_signal);
    if (terminal_taken())
        install(SIGTSTP, on_stop_signal);
    // Not restarted: a rest in progress ends, and the picture is fitted anew.
    install(SIGWINCH, on_resize);
}
