#include "vga_font_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "cp437.h"
#include "psf_font.h"

const char* const vga_font_folder = "/usr/share/consolefonts";

static const char* const main_font = "FullGreek-VGA16.psf.gz";
static const char* const fill_font = "Uni2-VGA16.psf.gz";
static const char* const package_hint =
    "the VGA font comes with Debian's console-setup-linux package "
    "(apt-get install console-setup-linux)";

// A console font is a few kilobytes; anything far bigger is not one.
static const size_t most_file_bytes = 1 << 20;

// Other Unicode characters that fonts draw the same shape for.
struct alternative {
    uint8_t code;
    uint32_t code_point;
};
static const alternative alternatives[] = {
    {0x10, 0x25B6}, {0x11, 0x25C0},  // the black pointers, right and left
    {0xE1, 0x03B2}, {0xE6, 0x03BC},  // sharp s as beta, micro as mu
    {0xEA, 0x2126}, {0xEE, 0x2208},  // omega as the ohm sign, epsilon as element of
    {0xF9, 0x00B7}, {0xFA, 0x2219},  // the two middle dots
};

// The whole file, decompressed when it is gzip (zlib reads plain files as
// they are).
static bool read_file(const std::string& path, std::vector<uint8_t>& bytes, std::string& why)
{
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        why = "cannot open " + path + " (" + (errno ? std::strerror(errno) : "out of memory") +
              "); " + package_hint;
        return false;
    }
    bytes.clear();
    uint8_t chunk[16384];
    bool ok = true;
    for (;;) {
        int got = gzread(file, chunk, sizeof chunk);
        if (got < 0) {
            int code;
            why = gzerror(file, &code);  // names the file
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (bytes.size() + size_t(got) > most_file_bytes) {
            why = path + ": too big for a console font";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    int closed = gzclose(file);
    if (ok && closed != Z_OK) {
        why = path + ": " + (closed == Z_BUF_ERROR ? "compressed data ends early" : "read error");
        ok = false;
    }
    return ok;
}

static int32_t glyph_in(const psf_font& font, uint8_t code)
{
    if (font.unicode.empty())  // no table: the glyphs are in PC code order
        return code < font.glyph_count ? code : -1;
    int32_t glyph = psf_glyph_for(font, cp437_to_unicode(code));
    for (const alternative& a : alternatives)
        if (glyph < 0 && a.code == code)
            glyph = psf_glyph_for(font, a.code_point);
    return glyph;
}

static void copy_glyph(const psf_font& font, int32_t glyph, uint8_t rows[glyph_height])
{
    std::memcpy(rows, font.glyphs + size_t(glyph) * font.glyph_bytes, glyph_height);
}

static bool vga_shaped(const psf_font& font, const std::string& path, std::string& why)
{
    if (font.width == glyph_width && font.height == glyph_height)
        return true;
    why = path + ": glyphs are " + std::to_string(font.width) + "x" + std::to_string(font.height) +
          ", not the VGA's 8x16";
    return false;
}

static bool parse_file(const std::string& path, std::vector<uint8_t>& bytes, psf_font& font,
                       std::string& why)
{
    if (!read_file(path, bytes, why))
        return false;
    if (!parse_psf(bytes.data(), bytes.size(), font, why)) {
        why = path + ": " + why;
        return false;
    }
    return vga_shaped(font, path, why);
}

// The shapes from the fonts in turn, each code from the first that has it;
// codes none has get the first font's stand-in.
static void fill_glyphs(const psf_font* fonts[], int count, vga_font& out)
{
    std::memset(&out, 0, sizeof out);
    int32_t stand_in = psf_glyph_for(*fonts[0], 0xFFFD);
    if (stand_in < 0)
        stand_in = glyph_in(*fonts[0], '?');
    for (int code = 0; code < 256; ++code) {
        if (code == 0x00 || code == 0x20)
            continue;  // blank whatever the font has
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            int32_t glyph = glyph_in(*fonts[i], uint8_t(code));
            if (glyph >= 0) {
                copy_glyph(*fonts[i], glyph, out.glyphs[code]);
                found = true;
            }
        }
        if (!found) {
            out.missing[code] = true;
            ++out.missing_count;
            if (stand_in >= 0)
                copy_glyph(*fonts[0], stand_in, out.glyphs[code]);
        }
    }
}

bool load_vga_font_file(const char* path, vga_font& font, std::string& why)
{
    std::vector<uint8_t> bytes;
    psf_font parsed;
    if (!parse_file(path, bytes, parsed, why))
        return false;
    const psf_font* fonts[] = {&parsed};
    fill_glyphs(fonts, 1, font);
    return true;
}

bool load_vga_font(const char* folder, vga_font& font, std::string& why)
{
    std::string base = std::string(folder ? folder : vga_font_folder) + "/";
    std::vector<uint8_t> main_bytes, fill_bytes;
    psf_font main_parsed, fill_parsed;
    if (!parse_file(base + main_font, main_bytes, main_parsed, why) ||
        !parse_file(base + fill_font, fill_bytes, fill_parsed, why))
        return false;
    const psf_font* fonts[] = {&main_parsed, &fill_parsed};
    fill_glyphs(fonts, 2, font);
    return true;
}
