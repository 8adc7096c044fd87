// A rectangle of pixels: of a screen, or of the picture a display shows.
#pragma once

struct pixel_rect {
    int x, y, w, h;
};
