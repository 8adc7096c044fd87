// A look at the text screen as the window will show it: the full edition's
// title, or the 256 characters, drawn with the VGA font into a 720x400 PNG.
// The title's edition line names this build's compiler; another build's
// (the browser edition's) may be given in its place.
//   text_screen_shot OUT.png [title [EDITION_LINE]|characters]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "screen/png_file.h"
#include "stand_in_display.h"
#include "text/text_render.h"
#include "title.h"
#include "title_lines.h"

// The title's text goes to the stand-in's text screen in place of the
// terminal.
static text_screen& screen = stand_in_text;

// Every code in a 16x16 table, a line box around it, the colours below.
static void show_characters()
{
    text_clear(screen);
    text_set_cursor(screen, 1, 20);
    text_write(screen, "\xC9");
    for (int i = 0; i < 37; ++i)
        text_put(screen, 0xCD);
    text_write(screen, "\xBB");
    for (int row = 0; row < 16; ++row) {
        text_set_cursor(screen, int16_t(2 + row), 20);
        text_write(screen, "\xBA ");
        for (int column = 0; column < 16; ++column) {
            screen.cells[2 + row][22 + 2 * column].code = uint8_t(row * 16 + column);
            screen.cells[2 + row][23 + 2 * column].code = ' ';
        }
        text_set_cursor(screen, int16_t(2 + row), 58);
        text_write(screen, "\xBA");
    }
    text_set_cursor(screen, 18, 20);
    text_write(screen, "\xC8");
    for (int i = 0; i < 37; ++i)
        text_put(screen, 0xCD);
    text_write(screen, "\xBC");
    for (int colour = 0; colour < 16; ++colour) {
        for (int i = 0; i < 4; ++i) {
            text_cell& cell = screen.cells[20][8 + colour * 4 + i];
            cell = text_cell{uint8_t(i == 3 ? 0xDB : "Ab\xB1"[i]),
                             uint8_t(colour << 4 | (15 - colour))};
        }
    }
    text_set_cursor(screen, 22, 0);
    text_write(screen, "C:\\>");
}

static bool save(const char* path, const uint32_t* pixels, std::string& why)
{
    std::vector<uint8_t> indices(size_t(text_pixels_wide) * text_pixels_high);
    for (size_t i = 0; i < indices.size(); ++i)
        for (uint8_t c = 0; c < 16; ++c)
            if (text_palette[c] == pixels[i])
                indices[i] = c;
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    png_encoder* encoder = png_encoder_new(text_pixels_wide, text_pixels_high);
    if (!encoder) {
        close(fd);
        why = "out of memory";
        return false;
    }
    bool written = write_png(*encoder, fd, indices.data(), text_pixels_wide, text_pixels_high,
                             text_palette, png_pixel_shape{0, 0}, why);
    png_encoder_free(encoder);
    return close(fd) == 0 && written;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s OUT.png [title [EDITION_LINE]|characters]\n", argv[0]);
        return 2;
    }
    const vga_font& font = builtin_vga_font;
    std::string why;
    text_show_cursor(screen, true);
    if (argc > 2 && std::strcmp(argv[2], "characters") == 0)
        show_characters();
    else
        show_title();
    if (argc > 3) {
        const title_line& edition = make_title_lines(24, "").lines[1];
        int16_t row = screen.cursor_row, column = screen.cursor_column;
        for (text_cell& cell : screen.cells[edition.row - 1])
            cell.code = ' ';
        text_set_cursor(screen, int16_t(edition.row - 1), int16_t(edition.column - 1));
        text_write(screen, argv[3]);
        text_set_cursor(screen, row, column);  // where the prompt left it
    }
    static uint32_t pixels[text_pixels_wide * text_pixels_high];
    render_text_screen(screen, font, pixels);
    if (!save(argv[1], pixels, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    std::printf("%s: %d codes without a shape of their own\n", argv[1], font.missing_count);
    return 0;
}
