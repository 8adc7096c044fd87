// What the window does around the picture: a note in its title for a
// moment, full screen on the desktop, the mouse pointer out of the way.
#pragma once
#include <SDL.h>

// The title says text for about two seconds, then the program's name again.
void window_frame_note(SDL_Window* window, const char* text);

// Full screen on the desktop, without changing the desktop's resolution,
// or back to a window. The desktop's screensaver is kept off only while
// the window fills the screen.
void window_frame_toggle_full_screen(SDL_Window* window);

// Takes what concerns it of the window's events (the pointer moving).
void window_frame_event(SDL_Window* window, const SDL_Event& event);

// Called as the window's events are looked at: a note that is done goes,
// the pointer hides once it has been still for a while over a picture
// being drawn or a full screen.
void window_frame_tick(SDL_Window* window, bool drawing);

// The window is gone: the desktop's screensaver as it was.
void window_frame_forget();
