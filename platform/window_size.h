// The size a window opens at: the largest 4:3 size, in steps of half the
// 640x480 screen up to twice it, that leaves room on the desktop, at the
// same physical size on a HiDPI desktop as on any other.
#pragma once

void window_size(int& width, int& height);

// How many device pixels a desktop pixel is on X11 (GDK_SCALE, else the
// resources' Xft.dpi against 96); 1 elsewhere, where SDL itself scales.
double desktop_scale();

// The same from the values themselves: gdk_scale as GDK_SCALE gives it (or
// null), resources as the X resource database's text (or null).
double desktop_scale_from(const char* gdk_scale, const char* resources);
