// The graphics screen in a real window (SDL2), shown at its monitor shape,
// 4:3, scaled sharply. Keys typed into it go to the keyboard buffer.
#pragma once
#include <cstdint>
#include <string>

// Opens the window for a screen of 640 x height; false with the reason when
// no display can be opened.
bool window_open(int16_t height, std::string& why);
void window_close();
bool window_is_open();

// At the end of the run: the video system handed back (on a bare console
// this gives the screen back to the text console).
void window_shutdown();

// Shows the screen now.
void window_present();

// Handles what the window reports: keys, a request to close, a need to
// redraw. Never waits.
void window_pump();

// Seconds between two presentations: the display's refresh period.
double window_frame_seconds();
