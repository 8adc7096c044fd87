// Keys typed into the window, as the PC keyboard gives them, into the
// keyboard buffer.
#pragma once
#include <SDL.h>

// Keys that give no text: control keys, Ctrl+letter and the extended keys.
// Ctrl+C is the break key, as in the terminal.
void window_key_down(const SDL_KeyboardEvent& event);

// Printable characters, as text in the user's layout.
void window_text_input(const char* text);
