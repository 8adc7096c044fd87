#include "window_size.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>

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
            double dpi = std::strtod(line + 8, nullptr);
            return clamp_scale(double(long(dpi / 96 * 4 + 0.5)) / 4);
        }
        line = end ? end + 1 : nullptr;
    }
    return 1;
}

// How many device pixels a desktop pixel is on X11: GDK_SCALE, else the
// resources' Xft.dpi against 96; 1 elsewhere, where SDL itself scales.
static double desktop_scale_from(const char* gdk_scale, const char* resources)
{
    if (gdk_scale && *gdk_scale) {
        char* end = nullptr;
        long scale = std::strtol(gdk_scale, &end, 10);
        if (*end == '\0' && scale >= 1)
            return clamp_scale(double(scale));
    }
    return xft_scale(resources);
}

static double desktop_scale()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return 1;
    const char* gdk_scale = std::getenv("GDK_SCALE");
    if (gdk_scale && *gdk_scale)
        return desktop_scale_from(gdk_scale, nullptr);
    // A connection of its own for a moment: SDL has made no window yet to
    // ask about its own.
    Display* x = XOpenDisplay(nullptr);
    if (!x)
        return 1;
    double scale = desktop_scale_from(nullptr, XResourceManagerString(x));
    XCloseDisplay(x);
    return scale;
}

void window_size(int& width, int& height)
{
    double scale = desktop_scale();
    width = int(640 * scale);
    height = int(480 * scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    for (int halves = 4; halves > 2; --halves) {
        int w = int(320 * halves * scale);
        int h = int(240 * halves * scale);
        if (w <= usable.w * 9 / 10 && h <= usable.h * 9 / 10) {
            width = w;
            height = h;
            return;
        }
    }
}
