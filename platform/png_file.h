// Writing the graphics screen as an indexed-colour PNG.
#pragma once
#include <cstdint>
#include <string>

// Writes the picture to the open file fd (left open). False with the
// reason when it cannot be: the system's (as strerror gives it) when a
// write fails. libpng's own complaints are never printed.
bool write_png(int fd, const uint8_t* pixels, int width, int height, const uint32_t rgb[16],
               std::string& why);
