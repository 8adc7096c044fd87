// text: the virtual PC's 80x25 text screen, kept as the BIOS keeps it and
// shown on the terminal; its characters (code page 437) and the VGA's font
// for a display that draws it.
//   console.h        text mode: what the programs write, shown on the terminal
//   text_render.h    the text screen as the VGA draws it, 720x400 pixels
//   vga_font.h       the VGA's 8x16 character shapes, built in
//   cp437.h          the PC's character set and Unicode
#pragma once

#include "text/console.h"
#include "text/cp437.h"
#include "text/text_render.h"
#include "text/vga_font.h"
