// Run when the programs are built: the VGA font, read from the console
// fonts, written out as C++ source for the text system to compile in.
//   vga_font_source OUT.cpp [FONT_FOLDER]
#include <cstdio>
#include <string>

#include "vga_font_file.h"

static void write_font(std::FILE* out, const vga_font& font)
{
    std::fprintf(out, "// Made by vga_font_source from the console fonts when the programs\n"
                      "// were built.\n"
                      "#include \"vga_font.h\"\n\n"
                      "const vga_font builtin_vga_font = {\n    {\n");
    for (int code = 0; code < 256; ++code) {
        std::fprintf(out, "        {");
        for (int row = 0; row < glyph_height; ++row)
            std::fprintf(out, "%s0x%02X", row ? ", " : "", font.glyphs[code][row]);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "    },\n    {");
    for (int code = 0; code < 256; ++code)
        std::fprintf(out, "%s%d", code ? ", " : "", font.missing[code] ? 1 : 0);
    std::fprintf(out, "},\n    %d,\n};\n", font.missing_count);
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.cpp [FONT_FOLDER]\n", argv[0]);
        return 2;
    }
    static vga_font font;
    std::string why;
    if (!load_vga_font(argc > 2 ? argv[2] : nullptr, font, why)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], why.c_str());
        return 1;
    }
    // Written beside its place and then renamed, so that a build stopped
    // half-way leaves no half a font to compile.
    std::string path = argv[1];
    std::string part = path + ".part";
    std::FILE* out = std::fopen(part.c_str(), "w");
    if (!out) {
        std::perror(part.c_str());
        return 1;
    }
    write_font(out, font);
    if (std::fclose(out) != 0 || std::rename(part.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(part.c_str());
        return 1;
    }
    return 0;
}
