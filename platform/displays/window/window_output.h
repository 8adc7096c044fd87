// How a frame gets into the window. Where the GPU is real, an SDL renderer
// scales a streaming texture, and only the changed parts are uploaded into
// it. Where OpenGL is itself a program on the CPU (llvmpipe, softpipe:
// virtual machines, Xvfb, remote desktops), or SDL asks for no
// acceleration, the window's own surface is written instead, scaled here,
// and only the changed parts are handed to the window system.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>

#include "screen/screen.h"

// Whether output_open will write the window's own surface without asking
// for OpenGL at all (SDL's setting left alone, an X server without direct
// rendering): a window taken from another program is taken with OpenGL
// only where it is not.
bool output_skips_gl(SDL_Window* window);

// Makes the way out for a window that is still hidden. False with the
// reason when there is none.
bool output_open(SDL_Window* window, std::string& why);
void output_close();

// From now on frames show a source of width x height pixels.
bool output_source(int width, int height, std::string& why);

// A colour in the pixel format that output_frame's fill writes.
uint32_t output_colour(uint32_t rgb);

// Shows a frame: the given parts of the source changed (all of it when
// whole), the rest is as last shown; nothing when none changed and the
// window lost nothing since.
void output_frame(const pixel_rect* parts, int count, bool whole, frame_fill fill);

// The window's size changed or its contents were lost: the next frame
// must be whole.
void output_lost();
