#include "window_frame.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstring>
#include <string>

#include "host/host.h"

constexpr Uint32 note_ms = 2000;
constexpr Uint32 pointer_still_ms = 2000;

static bool noting = false;
static Uint32 noted_at = 0;
static bool pointer_shown = true;
static Uint32 pointer_moved_at = 0;

// SDL would give X11 the title in the program's locale, which is C: a
// character beyond ASCII (the note's dash) would be lost, and SDL leaks
// what Xlib made of it. There the desktop is told the UTF-8 title itself,
// and an ASCII one where it reads only the old name.
static bool set_x11_title(SDL_Window* window, const char* text)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* x = info.info.x11.display;
    ::Window w = info.info.x11.window;
    XChangeProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False),
                    XInternAtom(x, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text), int(std::strlen(text)));
    std::string plain;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80)
            plain += *p;
        else if ((c & 0xC0) == 0xC0)
            plain += '-';  // one for each character beyond ASCII
    }
    XChangeProperty(x, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(plain.c_str()), int(plain.size()));
    XFlush(x);
    return true;
}

static void set_title(SDL_Window* window, const char* text)
{
    if (!set_x11_title(window, text))
        SDL_SetWindowTitle(window, text);
}

void window_frame_note(SDL_Window* window, const char* text)
{
    set_title(window, text);
    noting = true;
    noted_at = SDL_GetTicks();
}

static bool full_screen(SDL_Window* window)
{
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void window_frame_toggle_full_screen(SDL_Window* window)
{
    bool fill = !full_screen(window);
    if (SDL_SetWindowFullscreen(window, fill ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    if (fill)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

static void show_pointer(bool shown)
{
    if (shown == pointer_shown)
        return;
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    pointer_shown = shown;
}

void window_frame_event(SDL_Window*, const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION) {
        pointer_moved_at = SDL_GetTicks();
        show_pointer(true);
    }
}

void window_frame_tick(SDL_Window* window, bool drawing)
{
    Uint32 now = SDL_GetTicks();
    if (noting && now - noted_at >= note_ms) {
        set_title(window, program_name());
        noting = false;
    }
    bool in_the_way = drawing || full_screen(window);
    show_pointer(!in_the_way || now - pointer_moved_at < pointer_still_ms);
}

void window_frame_forget()
{
    noting = false;
    show_pointer(true);
    SDL_EnableScreenSaver();
}
