// What drawing in the terminal costs: real figures are drawn by the
// engine into a 640x480 screen at the window's default speed, a frame is
// taken every twentieth of a second, and each way of showing them renders
// the whole sequence at 80x25, 200x60 and 400x120 (cells of 8x16 pixels),
// each frame told the screen's tiles that its lines changed, as the
// terminal display tells them (block symbols once more without them). Printed:
// bytes a frame (the fullest picture drawn whole, as after a clear of the
// terminal; the mean and most of the frames sent in turn, only what
// changed), frames rendered a second by one core, megabytes a
// second at 20 frames a second, and heap allocations a frame once running.
// chafa's own block symbols and sixels (its canvas fed the screen as
// RGBA, printed whole every frame, on one thread) are rendered too, for
// comparison.
//
//   build/bench/terminal_frames [frames]
#include <chafa.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "displays/terminal/terminal_picture.h"
#include "draw.h"
#include "figure.h"
#include "geometry.h"
#include "machine/settings.h"
#include "rand15.h"
#include "screen/screen.h"
#include "stand_in_display.h"

static long allocations;

void* operator new(std::size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

struct frame {
    std::vector<uint8_t> pixels;
    uint32_t rgb[16];
    tile_map changed;  // since the frame before, as the machine marks them
};

// The tiles the lines drawn since the last frame marked, as the machine's
// drawing marks them; all of them where a pixel changed outside (a clear).
static tile_map changed_since(const std::vector<uint8_t>& before, const frame& f,
                              size_t& lines_seen)
{
    tiles_wanted(true);
    tile_map map;
    tiles_take(map);
    for (; lines_seen < stand_in_lines.size(); ++lines_seen) {
        const stand_in_line& l = stand_in_lines[lines_seen];
        tiles_mark_line(l.x0, l.y0, l.x1, l.y1);
    }
    tiles_take(map);
    for (int y = 0; y < 480 && !map.all; ++y)
        for (int x = 0; x < 640; ++x)
            if (before[size_t(y) * 640 + size_t(x)] != f.pixels[size_t(y) * 640 + size_t(x)] &&
                !tile_changed(map, x / tile_size, y / tile_size)) {
                map.all = true;
                break;
            }
    return map;
}

// Frames of real figures as a window at the default speed shows them.
static std::vector<frame> draw_frames(int count)
{
    stand_in_draw_lines();
    stand_in_keep_lines(size_t(count) * 64);
    geometry = vga_profile;
    std::vector<uint8_t> before(stand_in_screen.size(), 0);
    size_t lines_seen = 0;
    seed_rand15(1234);
    const int64_t per_frame = default_window_speed / 20;
    std::vector<frame> frames;
    int64_t next = per_frame;
    while (int(frames.size()) < count) {
        start_figure();
        while (draw(200) > 1 && int(frames.size()) < count) {
            start_stroke();
            while (draw(10) > 1 && int(frames.size()) < count) {
                draw_segment();
                if (stand_in_pixels >= next) {
                    next += per_frame;
                    frame f{stand_in_screen, {}, {}};
                    std::memcpy(f.rgb, stand_in_rgb, sizeof f.rgb);
                    f.changed = changed_since(before, f, lines_seen);
                    before = f.pixels;
                    frames.push_back(f);
                }
            }
        }
    }
    return frames;
}

// ---- measuring ----

struct result {
    double whole_bytes = 0, mean_bytes = 0, max_bytes = 0, fps = 0, allocations = 0;
};

static void print(const char* name, int cols, int rows, const result& r)
{
    std::printf("%-22s %3dx%-3d %9.0f %9.0f %9.0f %8.0f %9.2f %7.2f\n", name, cols, rows,
                r.whole_bytes, r.mean_bytes, r.max_bytes, r.fps, r.mean_bytes * 20 / 1e6,
                r.allocations);
}

static const frame& fullest(const std::vector<frame>& frames)
{
    size_t best = 0, most = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        size_t drawn_pixels = 0;
        for (uint8_t p : frames[i].pixels)
            drawn_pixels += p != 0;
        if (drawn_pixels > most) {
            most = drawn_pixels;
            best = i;
        }
    }
    return frames[best];
}

// tiles: each frame told its changed tiles, as the terminal display tells
// them; else each frame compared whole with the one before.
static result run_ours(const terminal_kind& kind, const std::vector<frame>& frames, int cols,
                       int rows, bool tiles)
{
    terminal_picture_setup(kind);
    terminal_size size{cols, rows, cols * 8, rows * 16};
    std::string out;
    result r;
    // A pass warms the buffers; the fullest picture drawn whole again tells
    // what a frame costs after a clear of the terminal.
    for (const frame& f : frames)
        terminal_picture_render(f.pixels.data(), 480, f.rgb, size, out);
    const frame& full = fullest(frames);
    terminal_picture_redraw_all();
    terminal_picture_render(full.pixels.data(), 480, full.rgb, size, out);
    r.whole_bytes = double(out.size());
    terminal_picture_setup(kind);
    terminal_picture_render(frames[0].pixels.data(), 480, frames[0].rgb, size, out);
    double total = 0;
    long before = allocations;
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < frames.size(); ++i) {
        terminal_picture_render(frames[i].pixels.data(), 480, frames[i].rgb, size,
                                tiles ? &frames[i].changed : nullptr, out);
        total += double(out.size());
        if (double(out.size()) > r.max_bytes)
            r.max_bytes = double(out.size());
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double n = double(frames.size() - 1);
    r.allocations = double(allocations - before) / n;
    r.mean_bytes = total / n;
    r.fps = n / seconds;
    return r;
}

// chafa itself: the screen as RGBA, scaled and matched by chafa, printed
// whole every frame (its rows put in place by cursor moves).
static result run_chafa(ChafaPixelMode mode, const std::vector<frame>& frames, int cols, int rows)
{
    int w = cols, h = rows;
    if (mode == CHAFA_PIXEL_MODE_SYMBOLS) {
        h = rows;
        w = h * 8 / 3;
        if (w > cols) {
            w = cols;
            h = w * 3 / 8;
        }
    } else {
        h = rows - 1;
        w = std::min(cols, (h * 16 * 4 / 3 + 7) / 8);
    }
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, w, h);
    chafa_canvas_config_set_cell_geometry(config, 8, 16);
    chafa_canvas_config_set_pixel_mode(config, mode);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    // A terminal that chafa knows to draw sixels, with direct colour.
    const char* environment[] = {"TERM=xterm-256color", "TERM_PROGRAM=WezTerm", nullptr};
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(),
                                               const_cast<gchar**>(environment));
    std::vector<uint8_t> rgba(640 * 480 * 4);
    const frame* full = &fullest(frames);
    result r;
    double total = 0;
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < frames.size(); ++i) {
        const frame& f = frames[i];
        for (size_t p = 0; p < f.pixels.size(); ++p) {
            uint32_t c = f.rgb[f.pixels[p] & 15];
            rgba[4 * p] = uint8_t(c >> 16);
            rgba[4 * p + 1] = uint8_t(c >> 8);
            rgba[4 * p + 2] = uint8_t(c);
            rgba[4 * p + 3] = 255;
        }
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), 640, 480,
                                     640 * 4);
        GString* printed = chafa_canvas_print(canvas, info);
        double bytes = double(printed->len) + 8.0 * (mode == CHAFA_PIXEL_MODE_SYMBOLS ? h : 1);
        g_string_free(printed, TRUE);
        if (&f == full)
            r.whole_bytes = bytes;
        total += bytes;
        if (bytes > r.max_bytes)
            r.max_bytes = bytes;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.mean_bytes = total / double(frames.size());
    r.fps = double(frames.size()) / seconds;
    r.allocations = -1;
    chafa_term_info_unref(info);
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    return r;
}

int main(int argc, char** argv)
{
    int count = argc > 1 ? std::atoi(argv[1]) : 100;
    std::vector<frame> frames = draw_frames(count < 2 ? 2 : count);
    std::printf("%zu frames of real figures, 1/20 s apart at %lld pixels/s\n", frames.size(),
                (long long)default_window_speed);
    std::printf("%-22s %7s %9s %9s %9s %8s %9s %7s\n", "kind", "cells", "whole B", "mean B",
                "max B", "fps", "MB/s@20", "allocs");
    struct mode {
        const char* name;
        terminal_kind kind;
    };
    const mode modes[] = {
        {"symbols truecolor", {picture_kind::symbols, colour_depth::direct, true, false}},
        {"symbols 256", {picture_kind::symbols, colour_depth::indexed_256, true, false}},
        {"symbols 16", {picture_kind::symbols, colour_depth::indexed_16, true, false}},
        {"halves Linux console",
         {picture_kind::symbols, colour_depth::linux_console, false, false}},
        {"sixel rows", {picture_kind::sixel, colour_depth::direct, true, false}},
        {"sixel layers (xterm)", {picture_kind::sixel, colour_depth::direct, true, true}},
        {"kitty", {picture_kind::kitty, colour_depth::direct, true, false}},
    };
    const int sizes[][2] = {{80, 25}, {200, 60}, {400, 120}};
    for (const auto& s : sizes)
        for (const mode& m : modes)
            print(m.name, s[0], s[1], run_ours(m.kind, frames, s[0], s[1], true));
    // The same without the changed tiles: every frame resized whole.
    for (const auto& s : sizes)
        print("symbols truecolor whole", s[0], s[1],
              run_ours(modes[0].kind, frames, s[0], s[1], false));
    chafa_set_n_threads(1);
    for (const auto& s : {sizes[0], sizes[1]}) {
        print("chafa symbols (1 core)", s[0], s[1],
              run_chafa(CHAFA_PIXEL_MODE_SYMBOLS, frames, s[0], s[1]));
        print("chafa sixel (1 core)", s[0], s[1],
              run_chafa(CHAFA_PIXEL_MODE_SIXELS, frames, s[0], s[1]));
    }
}
