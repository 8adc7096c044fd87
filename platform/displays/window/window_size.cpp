#include "window_size.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <poll.h>

#include "host/monotonic.h"

static double clamp_scale(double scale)
{
    if (!(scale >= 1))
        return 1;
    return scale > 4 ? 4 : scale;
}

// "Xft.dpi:\t192" among the resources; quarters, as desktops offer them.
static double xft_scale(const char* resources)
{
    for (const char* line = resources; line && *line;) {
        const char* end = std::strchr(line, '\n');
        if (!std::strncmp(line, "Xft.dpi:", 8)) {
            // In range before it is made a whole number of quarters: a value
            // out of a long's range (1e300, inf, nan) cannot be converted.
            double scale = clamp_scale(std::strtod(line + 8, nullptr) / 96);
            return double(long(scale * 4 + 0.5)) / 4;
        }
        line = end ? end + 1 : nullptr;
    }
    return 1;
}

// GDK_SCALE, a whole number, else Xft.dpi against 96.
double desktop_scale_from(const char* gdk_scale, const char* resources)
{
    if (gdk_scale && *gdk_scale) {
        char* end = nullptr;
        long scale = std::strtol(gdk_scale, &end, 10);
        if (*end == '\0' && scale >= 1)
            return clamp_scale(double(scale));
    }
    return xft_scale(resources);
}

void fitting_window_size(int area_w, int area_h, const frame_extents* frame, double scale,
                         int& width, int& height)
{
    frame_extents f = usual_frame;
    if (frame) {
        f = *frame;
    } else {
        // A HiDPI desktop draws its title bars as many times larger.
        f.left = int(std::ceil(f.left * scale));
        f.right = int(std::ceil(f.right * scale));
        f.top = int(std::ceil(f.top * scale));
        f.bottom = int(std::ceil(f.bottom * scale));
    }
    int room_w = area_w - f.left - f.right;
    int room_h = area_h - f.top - f.bottom;
    int times = room_w / 640 < room_h / 480 ? room_w / 640 : room_h / 480;
    if (times >= 1) {
        width = 640 * times;
        height = 480 * times;
        return;
    }
    // Whole on the desktop rather than exact: the sharp scaling dims a
    // line of a smaller picture but keeps it.
    int units = room_w / 4 < room_h / 3 ? room_w / 4 : room_h / 3;
    if (units < 80)
        units = 80;
    width = 4 * units;
    height = 3 * units;
}

static bool x11_driver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && !std::strcmp(driver, "x11");
}

// The property's 32-bit items (longs, as Xlib gives them), at most most of
// them: how many were read.
static int cardinals(Display* x, ::Window w, const char* name, Atom type, long* items, int most)
{
    Atom got_type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, most, False, type, &got_type,
                           &format, &count, &left, &data) != Success ||
        !data)
        return 0;
    int read = got_type == type && format == 32 ? int(count) : 0;
    for (int i = 0; i < read; ++i)
        items[i] = reinterpret_cast<long*>(data)[i];
    XFree(data);
    return read;
}

// How many device pixels a desktop pixel is on X11: GDK_SCALE, else the
// resources' Xft.dpi against 96.
static double x11_scale(Display* x)
{
    const char* gdk_scale = std::getenv("GDK_SCALE");
    if (gdk_scale && *gdk_scale)
        return desktop_scale_from(gdk_scale, nullptr);
    return desktop_scale_from(nullptr, XResourceManagerString(x));
}

// The work area of the desktop shown now (_NET_WORKAREA holds one for each
// of the window manager's desktops), on the monitor the window opens on.
static bool x11_work_area(Display* x, SDL_Rect& area)
{
    ::Window root = DefaultRootWindow(x);
    long desktop = 0;
    if (cardinals(x, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, &desktop, 1) != 1 || desktop < 0)
        desktop = 0;
    constexpr int most_desktops = 64;
    long areas[4 * most_desktops];
    int count = cardinals(x, root, "_NET_WORKAREA", XA_CARDINAL, areas, 4 * most_desktops);
    if (count < 4)
        return false;
    const long* a = &areas[desktop < count / 4 ? 4 * desktop : 0];
    SDL_Rect work = {int(a[0]), int(a[1]), int(a[2]), int(a[3])};
    SDL_Rect monitor;
    if (SDL_GetDisplayBounds(0, &monitor) != 0)
        monitor = work;
    return SDL_IntersectRect(&work, &monitor, &area) == SDL_TRUE;
}

// How long a window manager that offers to tell a frame's size beforehand
// is given to tell it.
constexpr int64_t frame_answer_us = 500000;

// The frame the window manager will put around a window, asked of it
// beforehand (_NET_REQUEST_FRAME_EXTENTS) for a window of its own that is
// never shown, where the window manager says it answers that.
static bool x11_frame(Display* x, frame_extents& frame)
{
    ::Window root = DefaultRootWindow(x);
    Atom request = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    constexpr int most_supported = 1024;
    long supported[most_supported];
    int count = cardinals(x, root, "_NET_SUPPORTED", XA_ATOM, supported, most_supported);
    bool offered = false;
    for (int i = 0; i < count; ++i)
        offered = offered || Atom(supported[i]) == request;
    if (!offered)
        return false;
    ::Window probe = XCreateSimpleWindow(x, root, 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(x, probe, PropertyChangeMask);
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = probe;
    ask.xclient.message_type = request;
    ask.xclient.format = 32;
    XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XFlush(x);
    Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    int64_t until = monotonic_us() + frame_answer_us;
    bool told = false;
    while (!told) {
        while (!told && XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            told = event.type == PropertyNotify && event.xproperty.window == probe &&
                   event.xproperty.atom == extents;
        }
        int64_t left = until - monotonic_us();
        if (told || left <= 0)
            break;
        pollfd connection = {ConnectionNumber(x), POLLIN, 0};
        poll(&connection, 1, int((left + 999) / 1000));
    }
    long sides[4];
    told = told && cardinals(x, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL, sides, 4) == 4;
    XDestroyWindow(x, probe);
    XFlush(x);
    if (told)
        frame = {int(sides[0]), int(sides[1]), int(sides[2]), int(sides[3])};
    return told;
}

// Where SDL runs on X11, the desktop is asked on a connection of its own
// for a moment (SDL has made no window yet): its scale, its work area and
// the window manager's frame.
void window_size(int& width, int& height)
{
    double scale = 1;  // elsewhere SDL itself scales
    SDL_Rect area = {0, 0, 0, 0};
    bool area_known = false;
    frame_extents frame;
    bool frame_known = false;
    Display* x = x11_driver() ? XOpenDisplay(nullptr) : nullptr;
    if (x) {
        scale = x11_scale(x);
        area_known = x11_work_area(x, area);
        frame_known = x11_frame(x, frame);
        XCloseDisplay(x);
    }
    if (!area_known)
        area_known = SDL_GetDisplayUsableBounds(0, &area) == 0;
    SDL_DisplayMode mode;
    if (!area_known && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        area = {0, 0, mode.w, mode.h};
        area_known = true;
    }
    if (!area_known) {
        int times = int(scale);
        width = 640 * times;
        height = 480 * times;
        return;
    }
    fitting_window_size(area.w, area.h, frame_known ? &frame : nullptr, scale, width, height);
}
