// SDL's Wayland connection, watched for the compositor's going. SDL 2.26
// and libdecor do not end on a connection the compositor has closed: the
// fallback plugin of libdecor 0.1 turns for ever in its dispatch once the
// connection has failed with events still queued (wl_display_prepare_read
// refuses while the queue holds events, wl_display_dispatch_pending
// dispatches none after a failure), which SDL calls as it loads the GL
// drivers for a new window, and at every look at events; SDL waits for
// the compositor's first word about a new window with no end; and SDL
// dereferences the seat it never heard of when the compositor goes before
// telling SDL's connection its globals. The compositor's going closes its
// end of the socket, which is sure and is seen at once from any thread, so
// the socket SDL uses is made here and handed to it.
#pragma once

// The connection SDL's Wayland driver is to take, made here with
// libwayland's own search for the compositor (WAYLAND_DISPLAY,
// XDG_RUNTIME_DIR) and handed to SDL through WAYLAND_SOCKET, which
// libwayland takes in place of a search and clears; one the caller handed
// over in WAYLAND_SOCKET is left as it is. The socket's number, or -1
// where no compositor answers.
int wayland_hand_over();

// After SDL's video start: the socket, where SDL runs on Wayland on it;
// else -1, and one made here that SDL left alone is closed and
// WAYLAND_SOCKET cleared.
int wayland_taken(int fd, bool on_wayland);

// The compositor's end of the connection has closed: it went away or
// dropped the program.
bool wayland_hung_up(int fd);

// The Wayland connection of a window SDL made has failed (libwayland's
// own error, which a compositor's going sets once SDL reads).
bool wayland_connection_broken(void* wl_display);

// The words of a lost compositor.
extern const char wayland_lost[];

// While one lives, a crash (SIGSEGV, SIGBUS) with the compositor's end of
// fd closed is SDL's reading of what the compositor never told it, and
// calls gone(wayland_lost); any other is left to the handler there was.
class wayland_crash_guard {
public:
    wayland_crash_guard(int fd, void (*gone)(const char* why));
    ~wayland_crash_guard();
    wayland_crash_guard(const wayland_crash_guard&) = delete;
    wayland_crash_guard& operator=(const wayland_crash_guard&) = delete;

private:
    bool armed;
};

// From the start of a window's making on fd (-1: not on Wayland, nothing
// is watched) until wayland_watch_stop, a thread of its own sleeps until
// the compositor's end closes and then calls gone(wayland_lost), which
// must not return; a compositor already gone calls it at once, from here.
// While the window is made and shown, until wayland_watch_made, the
// connection's own error counts too (wl_display, once SDL tells it),
// looked at five times a second.
void wayland_watch_start(int fd, void (*gone)(const char* why));
void wayland_watch_display(void* wl_display);
void wayland_watch_made();
// Looks now, on the calling thread: a step of the making that failed may
// have failed for the compositor's going.
void wayland_watch_check();
void wayland_watch_stop();
