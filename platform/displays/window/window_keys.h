// Keys typed into the window, as the PC keyboard gives them, into the
// keyboard buffer; the machine's hotkeys to the machine.
#pragma once
#include <SDL.h>

// Keys that give no text, or whose text the PC gives otherwise: control
// keys, Ctrl and Alt with a key, the extended keys and the keypad. A key
// held down comes again as the desktop repeats it, an ordinary key each
// time. A key already down when the window got the keyboard gives
// nothing until it is let go (held_keys.h).
void window_key_down(const SDL_KeyboardEvent& event);

// A key let go.
void window_key_up(const SDL_KeyboardEvent& event);

// Printable characters, as text in the user's layout; text that comes of
// a key already taken is not taken again.
void window_text_input(const char* text);
