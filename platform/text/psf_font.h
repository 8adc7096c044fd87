// Linux console fonts (PSF version 1 and 2) read from bytes already in
// memory. The bytes come from a file on disk, so nothing in them is trusted:
// every size and offset is checked before it is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct psf_font {
    const uint8_t* glyphs;  // into the bytes given, glyph_bytes each
    uint32_t glyph_count;
    uint32_t glyph_bytes;
    uint32_t width;   // pixels; one byte per pixel row up to 8
    uint32_t height;  // pixel rows
    // Unicode code point and the glyph that shows it, in the font's order.
    std::vector<std::pair<uint32_t, uint32_t>> unicode;
};

// False, with the reason in why, when the bytes are not a whole console font.
// The font refers into data, which must outlive it.
bool parse_psf(const uint8_t* data, size_t size, psf_font& font, std::string& why);

// The glyph the font's Unicode table gives for a code point (its first
// entry), or -1.
int32_t psf_glyph_for(const psf_font& font, uint32_t code_point);
