#include "psf_font.h"

// More glyphs than any console font has; keeps every size product in range.
static const uint32_t most_glyphs = 65536;
static const uint32_t most_glyph_bytes = 4096;

static uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// PSF1: 2 bytes magic, mode, glyph height; 8 pixels wide. The Unicode
// table holds 16-bit code points, 0xFFFE before the sequences of combining
// characters, 0xFFFF after each glyph's entry.
static bool parse_psf1(const uint8_t* data, size_t size, psf_font& font, std::string& why)
{
    if (size < 4) {
        why = "too short for a PSF1 header";
        return false;
    }
    uint8_t mode = data[2];
    font.glyph_count = (mode & 1) ? 512 : 256;
    font.glyph_bytes = data[3];
    font.width = 8;
    font.height = data[3];
    if (font.height == 0) {
        why = "glyphs of no height";
        return false;
    }
    size_t table_end = 4 + size_t(font.glyph_count) * font.glyph_bytes;
    if (table_end > size) {
        why = "glyph table runs past the end of the file";
        return false;
    }
    font.glyphs = data + 4;
    if (!(mode & 6))
        return true;
    size_t at = table_end;
    for (uint32_t glyph = 0; glyph < font.glyph_count; ++glyph) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > size) {
                why = "Unicode table runs past the end of the file";
                return false;
            }
            uint32_t value = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8;
            at += 2;
            if (value == 0xFFFF)
                break;
            if (value == 0xFFFE)
                in_sequence = true;
            else if (!in_sequence)
                font.unicode.emplace_back(value, glyph);
        }
    }
    return true;
}

// One UTF-8 character from data[at] on, before end; false when malformed.
static bool utf8_char(const uint8_t* data, size_t& at, size_t end, uint32_t& code_point)
{
    uint8_t lead = data[at++];
    int extra = 0;
    if (lead < 0x80) {
        code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        code_point = lead & 0x1Fu;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        code_point = lead & 0x0Fu;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        code_point = lead & 0x07u;
        extra = 3;
    } else {
        return false;
    }
    for (; extra > 0; --extra) {
        if (at >= end || (data[at] & 0xC0) != 0x80)
            return false;
        code_point = code_point << 6 | (data[at++] & 0x3Fu);
    }
    return code_point <= 0x10FFFF;
}

// PSF2: a 32-byte header of little-endian words (magic, version, header
// size, flags, glyph count, bytes per glyph, height, width). The Unicode
// table holds UTF-8, 0xFE before the sequences, 0xFF after each glyph's entry.
static bool parse_psf2(const uint8_t* data, size_t size, psf_font& font, std::string& why)
{
    if (size < 32) {
        why = "too short for a PSF2 header";
        return false;
    }
    uint32_t header_size = le32(data + 8);
    uint32_t flags = le32(data + 12);
    font.glyph_count = le32(data + 16);
    font.glyph_bytes = le32(data + 20);
    font.height = le32(data + 24);
    font.width = le32(data + 28);
    if (header_size < 32 || header_size > size) {
        why = "header size out of range";
        return false;
    }
    if (font.glyph_count == 0 || font.glyph_count > most_glyphs) {
        why = "glyph count out of range";
        return false;
    }
    if (font.width == 0 || font.height == 0 || font.glyph_bytes > most_glyph_bytes ||
        font.glyph_bytes != font.height * ((font.width + 7) / 8)) {
        why = "glyph size does not match its width and height";
        return false;
    }
    size_t table_end = size_t(header_size) + size_t(font.glyph_count) * font.glyph_bytes;
    if (table_end > size) {
        why = "glyph table runs past the end of the file";
        return false;
    }
    font.glyphs = data + header_size;
    if (!(flags & 1))
        return true;
    size_t at = table_end;
    for (uint32_t glyph = 0; glyph < font.glyph_count; ++glyph) {
        bool in_sequence = false;
        for (;;) {
            if (at >= size) {
                why = "Unicode table runs past the end of the file";
                return false;
            }
            if (data[at] == 0xFF) {
                ++at;
                break;
            }
            if (data[at] == 0xFE) {
                ++at;
                in_sequence = true;
                continue;
            }
            uint32_t code_point;
            if (!utf8_char(data, at, size, code_point)) {
                why = "malformed UTF-8 in the Unicode table";
                return false;
            }
            if (!in_sequence)
                font.unicode.emplace_back(code_point, glyph);
        }
    }
    return true;
}

bool parse_psf(const uint8_t* data, size_t size, psf_font& font, std::string& why)
{
    font = psf_font{};
    bool parsed;
    if (size >= 2 && data[0] == 0x36 && data[1] == 0x04)
        parsed = parse_psf1(data, size, font, why);
    else if (size >= 4 && le32(data) == 0x864AB572)
        parsed = parse_psf2(data, size, font, why);
    else {
        why = "not a console font (no PSF1 or PSF2 magic)";
        parsed = false;
    }
    if (!parsed)
        font = psf_font{};
    return parsed;
}

int32_t psf_glyph_for(const psf_font& font, uint32_t code_point)
{
    for (const auto& entry : font.unicode)
        if (entry.first == code_point)
            return int32_t(entry.second);
    return -1;
}
