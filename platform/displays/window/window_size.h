// The size a window opens at: the largest whole number of times the
// 640x480 screen whose window, the window manager's frame included, fits
// the desktop's work area (the part that panels leave free), so that the
// picture at first is exact, each pixel a square of window pixels.
#pragma once

// The widths of the frame a window manager puts around a window.
struct frame_extents {
    int left, right, top, bottom;
};

// The frame assumed where the window manager does not say, at a desktop
// scale of 1: a title bar as tall as the common desktops draw it. Their
// borders are a few pixels or none, and a few pixels of them past the
// desktop's edge hide nothing, as a title bar there would.
constexpr frame_extents usual_frame = {0, 0, 40, 0};

// The size for a work area of area_w x area_h device pixels, the frame
// known (frame) or, where it is nullptr, the usual one at the desktop's
// scale (device pixels a desktop pixel). Where not even 640x480 fits, the
// largest 4:3 size that does, down to 320x240.
void fitting_window_size(int area_w, int area_h, const frame_extents* frame, double scale,
                         int& width, int& height);

// The desktop's scale from GDK_SCALE (a whole number) or else the X
// resources' "Xft.dpi:" against 96, in quarters; 1 to 4 whatever they say.
double desktop_scale_from(const char* gdk_scale, const char* resources);

// The size for this desktop, asked of it (SDL's video started).
void window_size(int& width, int& height);
