// screen: the 16-colour graphics screen, the adapter's memory. The
// machine draws into it; the displays show it; saving writes it out.
//   framebuffer.h    the pixels (a palette index each), the mode's height, the palette
//   raster.h         solid lines into the pixels
//   changed_tiles.h  which 8x8 tiles changed since a display last looked
//   palette_rgb.h    how the adapter shows a palette entry (VGA and EGA colours)
//   png_file.h       the screen as a 16-colour PNG
//   sharp_scale.h    a screen laid into a window or page at 4:3, scaled sharply
//   scaled_frame.h   a frame scaled into a display's own pixels, changed parts only
//   screen_frame.h   a frame's changed parts and their pixels in a display's format
#pragma once

#include "screen/changed_tiles.h"
#include "screen/framebuffer.h"
#include "screen/palette_rgb.h"
#include "screen/png_file.h"
#include "screen/raster.h"
#include "screen/scaled_frame.h"
#include "screen/screen_frame.h"
#include "screen/sharp_scale.h"
