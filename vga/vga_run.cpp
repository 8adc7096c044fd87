#include "vga_run.h"

#include <cstdint>

#include "clock.h"
#include "display.h"
#include "keyboard.h"
#include "process.h"
#include "rnd.h"
#include "runtime_error.h"
#include "title_lines.h"
#include "vga_figure.h"

static key_text key;
static key_text escape_text;

static void show_title()
{
    const title_lines title = make_title_lines(22, "any key to begin/resume:");
    clear_screen();
    for (const title_line& line : title.lines) {
        set_cursor(int16_t(line.row - 1), int16_t(line.column - 1));
        put_text(line.text);
    }
}

static key_text wait_for_key_text()
{
    key_text text;
    do
        text = poll_key();
    while (text.length == 0);
    return text;
}

static bool same_text(const key_text& a, const key_text& b)
{
    if (a.length != b.length)
        return false;
    for (int16_t i = 0; i < a.length; ++i)
        if (a.chars[i] != b.chars[i])
            return false;
    return true;
}

static bool is_command(const key_text& text, char letter)
{
    return text.length == 1 && text.chars[0] == letter;
}

static void raise_letters(key_text& text)
{
    for (int16_t i = 0; i < text.length; ++i)
        if (text.chars[i] >= 'a' && text.chars[i] <= 'z')
            text.chars[i] = static_cast<unsigned char>(text.chars[i] - 32);
}

enum class next_step { stroke, figure };

// Looks at the keyboard once, at the end of a stroke.
static next_step key_check()
{
    key = poll_key();
    if (key.length == 0)
        return next_step::stroke;
    raise_letters(key);
    if (same_text(key, escape_text)) {
        restore_video_mode();
        end_run(0);
    }
    if (is_command(key, 'P')) {
        wait_for_key_text();
        return next_step::stroke;
    }
    if (is_command(key, 'C'))
        return next_step::figure;
    if (is_command(key, 'B')) {
        palette_start = int16_t(1 - palette_start);
        return next_step::figure;
    }
    return next_step::stroke;
}

void vga_run()
{
    escape_text = key_text{1, {27, 0}};
    palette_start = 1;
    randomize(seconds_since_midnight());
    show_title();
    key = wait_for_key_text();
    if (same_text(key, escape_text))
        end_run(0);
    if (set_video_mode(mode_vga_640x480) == 0)
        runtime_error("Illegal function call", "vgaprism", 0x1A2F, 0x00C4);
    for (;;) {
        vga_start_figure();
        while (rnd() > 0.01f) {
            vga_start_stroke();
            while (rnd() > 0.1f)
                vga_draw_segment();
            if (key_check() == next_step::figure)
                break;
        }
    }
}
