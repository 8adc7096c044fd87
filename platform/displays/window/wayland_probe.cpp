/*
 * Makes a short connection of its own to the Wayland compositor and judges from the globals it
 * announces whether a window can be had there. wayland_probe listens on the registry, roundtrip
 * runs the connection until the compositor has answered or the time is up, and lacking turns the
 * flags gathered into the reason. No connection gives none and leaves why alone; silence or a
 * missing global gives unfit with why filled in.
 */
#include "wayland_probe.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

#include "host/host.h"

// The limit for the whole round trip, not for each wait in it.
constexpr int answer_ms = 5000;

struct globals_seen {
    bool compositor = false;
    bool shm = false;
    bool seat = false;
    bool xdg_shell = false;
};

static void on_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    globals_seen& seen = *static_cast<globals_seen*>(data);
    if (!std::strcmp(interface, "wl_compositor"))
        seen.compositor = true;
    else if (!std::strcmp(interface, "wl_shm"))
        seen.shm = true;
    else if (!std::strcmp(interface, "wl_seat"))
        seen.seat = true;
    else if (!std::strcmp(interface, "xdg_wm_base"))
        seen.xdg_shell = true;
}

// Nothing to do, but libwayland aborts on an event whose listener entry is null.
static void on_global_remove(void*, wl_registry*, uint32_t) {}

static const wl_registry_listener registry_listener = {on_global, on_global_remove};

static void on_done(void* data, wl_callback*, uint32_t)
{
    *static_cast<bool*>(data) = true;
}

static const wl_callback_listener done_listener = {on_done};

// One wait for the compositor's messages, until the deadline; false when
// the connection failed or nothing came in time.
static bool read_once(wl_display* display, int64_t deadline)
{
    // Non-zero means events are already queued: they are dispatched without waiting, and roundtrip
    // then looks at done again.
    if (wl_display_prepare_read(display) != 0)
        return wl_display_dispatch_pending(display) >= 0;
    int left_ms = int((deadline - monotonic_us()) / 1000);
    pollfd watched = {wl_display_get_fd(display), POLLIN, 0};
    // EAGAIN is only a full socket buffer, so the wait goes on; other errors end it.
    bool sent = wl_display_flush(display) >= 0 || errno == EAGAIN;
    int ready = 0;
    do
        ready = sent && left_ms > 0 ? poll(&watched, 1, left_ms) : 0;
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        // A prepared read has to be either read or cancelled before the connection is used
        // further.
        wl_display_cancel_read(display);
        return false;
    }
    // Reading only queues the events; dispatching them calls the listeners, which set done and the
    // flags in seen.
    return wl_display_read_events(display) >= 0 && wl_display_dispatch_pending(display) >= 0;
}

// wl_display_roundtrip with a limit: a compositor that has stopped
// answering would hold the program as it would hold SDL.
static bool roundtrip(wl_display* display)
{
    bool done = false;
    // Requests are answered in order, so this callback fires after the globals of the registry
    // asked for earlier.
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &done_listener, &done);
    int64_t deadline = monotonic_us() + answer_ms * int64_t(1000);
    while (!done && read_once(display, deadline)) {
    }
    // Destroyed after a timeout too, since its listener data points at the local done.
    wl_callback_destroy(callback);
    return done;
}

static std::string at_compositor()
{
    const char* named = std::getenv("WAYLAND_DISPLAY");
    // wayland-0 is the name libwayland itself takes when the variable is unset.
    return "the Wayland compositor at WAYLAND_DISPLAY=" +
           quoted_value(named && *named ? named : "wayland-0");
}

static std::string lacking(const globals_seen& seen)
{
    std::string missing;
    // Without a seat and shm the result is "no seat (wl_seat), no wl_shm"; with nothing missing it
    // is empty, which wayland_probe takes as fit.
    auto add = [&missing](bool there, const char* what) {
        if (there)
            return;
        if (!missing.empty())
            missing += ", ";
        missing += what;
    };
    add(seen.seat, "no seat (wl_seat)");
    add(seen.xdg_shell, "no xdg-shell (xdg_wm_base)");
    add(seen.compositor, "no wl_compositor");
    add(seen.shm, "no wl_shm");
    return missing;
}

wayland_fitness wayland_probe(std::string& why)
{
    // A socket handed over (WAYLAND_SOCKET) can be connected only once:
    // it is left to SDL.
    const char* handed = std::getenv("WAYLAND_SOCKET");
    if (handed && *handed)
        return wayland_fitness::fit;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return wayland_fitness::none;
    globals_seen seen;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &seen);
    bool answered = roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // Tested before the flags, which may be incomplete when the answer did not come.
    if (!answered) {
        why = at_compositor() + " does not answer";
        return wayland_fitness::unfit;
    }
    std::string missing = lacking(seen);
    if (missing.empty())
        return wayland_fitness::fit;
    why = at_compositor() + " has " + missing;
    return wayland_fitness::unfit;
}
