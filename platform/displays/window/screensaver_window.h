// A screensaver's window (XSCREENSAVER_WINDOW), drawn in as the program's
// own: never moved, resized, shown, hidden or destroyed by it, since it
// belongs to the screensaver.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

// The run draws in this screensaver's window (an X window id; 0 for none):
// the window is an X window from then on, whatever the environment asks
// of SDL.
void screensaver_window_use(uint32_t id);

// Whether the run draws in a screensaver's window.
bool screensaver_window_named();

// SDL's hold on that window, or nullptr with the reason. A window id that
// names no window ends the run (status 1) with one line saying so.
SDL_Window* screensaver_window_open(std::string& why);
