#include "screensaver_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdint>
#include <cstdio>

#include "window_output.h"
#include "x11_guard.h"

static uint32_t named = 0;

void screensaver_window_use(uint32_t id)
{
    named = id;
    if (named)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
}

bool screensaver_window_named()
{
    return named != 0;
}

// SDL redraws on its exposure events; it asks for them on windows of its
// own only.
static void ask_for_exposures(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    Window id = info.info.x11.window;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, id, &attributes))
        XSelectInput(display, id, attributes.your_event_mask | ExposureMask);
}

static SDL_Window* take(uint32_t id, bool with_opengl)
{
    // Told before the window is taken, SDL draws in it with OpenGL where it
    // can, rather than make it anew for that (which it cannot do with
    // another program's window).
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, with_opengl ? "1" : "0");
    return SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(id)));
}

SDL_Window* screensaver_window_open(std::string& why)
{
    uint32_t id = named;
    // SDL reads the window's size and kind without looking whether it is
    // there at all: the guard looks for it.
    char gone[128];
    std::snprintf(gone, sizeof gone, "XSCREENSAVER_WINDOW=0x%lx names no window",
                  static_cast<unsigned long>(id));
    x11_guard_expect(id, gone);
    // Taken plain first, to make the choice a window of the program's own
    // makes: OpenGL only where the frames will use it (its drivers alone
    // hold tens of megabytes). Letting go of the window is SDL's only: the
    // window stays the screensaver's.
    SDL_Window* window = take(id, false);
    if (window && !output_skips_gl(window)) {
        SDL_DestroyWindow(window);
        window = take(id, true);
        if (!window)
            window = take(id, false);  // no OpenGL here: drawn in software
    }
    if (!window) {
        why = SDL_GetError();
        return nullptr;
    }
    x11_guard_expect(id, "the window was destroyed");
    ask_for_exposures(window);
    return window;
}
