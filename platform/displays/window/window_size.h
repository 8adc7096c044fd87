// The size a window opens at: the largest 4:3 size, in steps of half the
// 640x480 screen up to twice it, that leaves room on the desktop, at the
// same physical size on a HiDPI desktop as on any other.
#pragma once

void window_size(int& width, int& height);
