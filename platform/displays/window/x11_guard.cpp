#include "x11_guard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>

// GLX's own names for a drawable that is not there (its protocol's error
// numbers, counted from the extension's first error).
constexpr int glx_bad_drawable = 2;
constexpr int glx_bad_window = 12;

static void (*lost)(const char* why) = nullptr;
static Window watched = None;
static int glx_first_error = -1;
// The connection's socket, once the window tells.
static volatile sig_atomic_t connection_fd = -1;
// The first window is being made: nothing but SDL writes anywhere then.
static volatile sig_atomic_t opening = 0;
static struct sigaction pipe_before;  // what a broken pipe did before
// Written once the display is known, read in the handlers, which may not
// format text: one of them runs with the connection already dead.
static char display_lost[256] = "lost the connection to the display";
// What is said when the watched window is not there.
static const char window_destroyed[] = "the window was destroyed";
static char window_gone[256] = "the window was destroyed";  // or, before it was seen, why not

static bool names_a_missing_window(const XErrorEvent& error)
{
    int code = error.error_code;
    if (code == BadWindow || code == BadDrawable)
        return true;
    return glx_first_error >= 0 &&
           (code == glx_first_error + glx_bad_drawable || code == glx_first_error + glx_bad_window);
}

// The X server has gone, or has dropped this client: nothing on the
// connection can be used any more, not even to close the window.
static int on_connection_lost(Display*)
{
    lost(display_lost);
    return 0;  // never reached: Xlib would end the process itself
}

// A request about the window failed because the window is gone. Other
// failed requests leave the run going: SDL sends most requests without
// waiting for an answer, and one that failed (a property of some other
// client's window that has just closed) harms nothing. Xlib's own handler
// would print them over the text screen and exit.
static int on_request_failed(Display*, XErrorEvent* error)
{
    if (watched != None && error->resourceid == watched && names_a_missing_window(*error))
        lost(window_gone);
    return 0;
}

// A write to a server that is gone raises SIGPIPE before Xlib sees the
// error; a broken pipe elsewhere (standard output) ends the run as before.
static bool connection_hung_up()
{
    if (opening)
        return true;
    if (connection_fd < 0)
        return false;
    pollfd fd = {connection_fd, POLLRDHUP, 0};
    return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLRDHUP));
}

static void on_broken_pipe(int sig)
{
    if (connection_hung_up())
        lost(display_lost);
    if (pipe_before.sa_handler != SIG_DFL && pipe_before.sa_handler != SIG_IGN) {
        pipe_before.sa_handler(sig);
        return;
    }
    std::signal(sig, SIG_DFL);  // no handler of the run's own to hand on to
    std::raise(sig);
}

static void hook_broken_pipe()
{
    if (sigaction(SIGPIPE, nullptr, &pipe_before) != 0 || pipe_before.sa_handler == SIG_IGN)
        return;  // a write to a dead server fails with EPIPE: Xlib's error
    if (pipe_before.sa_flags & SA_SIGINFO)
        return;  // not one this can hand on to
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = on_broken_pipe;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

static bool on_x11()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

static void name_the_display(const char* name)
{
    std::snprintf(display_lost, sizeof display_lost, "lost the connection to the display %s", name);
}

void x11_guard_start(void (*on_lost)(const char* why))
{
    lost = on_lost;
    if (!on_x11())
        return;
    name_the_display(XDisplayName(nullptr));  // what SDL opened, until the window tells
    // In place of SDL's safety net, which hands over to Xlib's own. The
    // handlers SDL sets for a moment around some requests give these back.
    XSetErrorHandler(on_request_failed);
    XSetIOErrorHandler(on_connection_lost);
    opening = 1;
    hook_broken_pipe();
}

void x11_guard_watch(SDL_Window* window)
{
    if (!on_x11())
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    name_the_display(DisplayString(display));
    int opcode, first_event, first_error;
    if (XQueryExtension(display, "GLX", &opcode, &first_event, &first_error))
        glx_first_error = first_error;
    watched = info.info.x11.window;
    std::snprintf(window_gone, sizeof window_gone, "%s", window_destroyed);
    connection_fd = ConnectionNumber(display);
    opening = 0;
    // The window's destruction comes as an event too: while paused nothing
    // may be drawn in it to fail.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // Destroyed while it was being made, before that event was asked for:
    // the question fails, and the handler ends the run. SDL asks for that
    // event on the windows it makes, not on another program's (a
    // screensaver's): asked for here, it comes for either.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, watched, &attributes))
        XSelectInput(display, watched, attributes.your_event_mask | StructureNotifyMask);
}

void x11_guard_expect(unsigned long window, const char* gone)
{
    if (!on_x11())
        return;
    watched = window;
    std::snprintf(window_gone, sizeof window_gone, "%s", gone);
}

void x11_guard_forget()
{
    watched = None;
    connection_fd = -1;  // SDL may close the connection next
    opening = 0;
}

void x11_guard_event(const SDL_SysWMmsg* message)
{
    if (!message || message->subsystem != SDL_SYSWM_X11 || watched == None)
        return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == watched)
        lost(window_destroyed);
}
