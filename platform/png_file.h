// Writing the graphics screen as an indexed-colour PNG.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

bool write_png(std::FILE* file, const uint8_t* pixels, int width, int height,
               const uint32_t rgb[16], std::string& why);
