#include "signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "emergency.h"
#include "host/host.h"
#include "saving/saving.h"

// Each handler leaves errno as it found it, for the code it interrupted.
static void on_fatal_signal(int sig)
{
    int saved_errno = errno;
    emergency_cleanup();
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // taken once the handler returns
    errno = saved_errno;
}

// Ctrl-Z: hand the terminal back while stopped, take it again on return.
static void on_stop_signal(int sig)
{
    // The shell has the screen while stopped; the next picture saved
    // shows the line again.
    gallery_progress_erase();
    int saved_errno = errno;
    tty_restore();
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::signal(sig, on_stop_signal);
    tty_resume();
    tty_note_redraw();
    errno = saved_errno;
}

static void on_resize(int)
{
    tty_note_redraw();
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

// Every signal that can be caught and whose default action ends the
// process: any of them, sent or raised (a CPU or file size limit, a timer
// or profiler left running, a stray kill), must leave the terminal and
// the folder as the run found them.
static const int ending_signals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE, SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
    SIGUSR1,   SIGUSR2, SIGALRM, SIGTRAP, SIGSYS,  SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void signals_install()
{
    for (int sig : ending_signals)
        install(sig, on_fatal_signal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    // The real-time signals end the process too; those the C library keeps
    // for itself lie below SIGRTMIN.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        install(sig, on_fatal_signal);
#endif
    if (tty_taken())
        install(SIGTSTP, on_stop_signal);
    // Not restarted: a rest in progress ends, and the picture is fitted anew.
    install(SIGWINCH, on_resize);
}
