// The picture for terminals with kitty's graphics protocol: a 16-colour
// PNG sent in base64 chunks, shown over whole cells (the terminal stretches
// it) and replacing the previous frame's image in place (one image id, one
// placement). The terminal is asked for no replies, and the cursor stays.
#pragma once
#include <cstdint>
#include <string>

// Appends the image of width by height colour indices (rows of width) to
// cover cols by rows cells from the cursor.
void append_kitty(const uint8_t* pixels, int width, int height, const uint32_t rgb[16], int cols,
                  int rows, std::string& out);
