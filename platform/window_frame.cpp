#include "window_frame.h"

#include "program_name.h"

constexpr Uint32 note_ms = 2000;
constexpr Uint32 pointer_still_ms = 2000;

static bool noting = false;
static Uint32 noted_at = 0;
static bool pointer_shown = true;
static Uint32 pointer_moved_at = 0;

void window_frame_note(SDL_Window* window, const char* text)
{
    SDL_SetWindowTitle(window, text);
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
        SDL_SetWindowTitle(window, program_name());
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
