// What the window's own scaling costs: real figures are drawn by the
// engine into a 640x480 screen at the window's default speed, a frame is
// taken every sixtieth of a second with the 8x8 tiles that its lines
// marked, as the machine marks them, and each frame's changed tiles are
// converted and scaled into a window's picture as the window's surface
// does it (scaled_frame), at whole and at uneven sizes. Printed for each
// size: microseconds a frame (the median of the rounds) and the share of
// one core that 60 such frames a second take; first the same for the
// changed tiles only converted, which every size does before it scales.
//
//   build/bench/scaled_frames [frames] [rounds] [WxH...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "draw.h"
#include "figure.h"
#include "geometry.h"
#include "machine/settings.h"
#include "rand15.h"
#include "screen/changed_tiles.h"
#include "screen/scaled_frame.h"
#include "screen/screen_frame.h"
#include "stand_in_display.h"

struct frame_parts {
    std::vector<pixel_rect> parts;
    bool whole;
};

static std::vector<std::vector<uint8_t>> frames;
static std::vector<frame_parts> changes;  // each frame's, as the window takes them
static const uint8_t* shown_frame = nullptr;

// The tiles that the lines since the last frame marked, taken as the
// window takes them.
static frame_parts take_parts(size_t& lines_marked)
{
    for (; lines_marked < stand_in_lines.size(); ++lines_marked) {
        const stand_in_line& l = stand_in_lines[lines_marked];
        tiles_mark_line(l.x0, l.y0, l.x1, l.y1);
    }
    tile_map map;
    tiles_take(map);
    static pixel_rect runs[frame_parts_most];
    int n = changed_runs(map, 480, runs, frame_parts_most);
    return {std::vector<pixel_rect>(runs, runs + (n < 0 ? 0 : n)), n < 0};
}

// Frames of real figures as a window at the default speed shows them.
static void draw_frames(int count)
{
    stand_in_draw_lines();
    stand_in_keep_lines(size_t(count) * 64);
    tiles_wanted(true);
    geometry = vga_profile;
    seed_rand15(1234);
    const int64_t per_frame = default_window_speed / 60;
    int64_t next = per_frame;
    size_t lines_marked = 0;
    while (int(frames.size()) < count) {
        start_figure();
        tiles_mark_all();  // a figure starts on a cleared screen
        while (draw(200) > 1 && int(frames.size()) < count) {
            start_stroke();
            while (draw(10) > 1 && int(frames.size()) < count) {
                draw_segment();
                if (stand_in_pixels >= next) {
                    next += per_frame;
                    frames.push_back(stand_in_screen);
                    changes.push_back(take_parts(lines_marked));
                }
            }
        }
    }
}

static void fill(const pixel_rect& part, uint32_t* pixels, int pitch)
{
    for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
            pixels[y * pitch + x] = stand_in_rgb[shown_frame[(part.y + y) * 640 + part.x + x] & 15];
}

static double run(int width, int height)
{
    static std::vector<uint32_t> window;
    window.assign(size_t(width) * size_t(height), 0);
    frame_output out = {window.data(), width, width, height, 0};
    static pixel_rect changed[frame_parts_most];
    scaled_source(640, 480);
    scaled_output_lost();
    shown_frame = frames[0].data();
    scaled_frame(out, nullptr, 0, true, fill, changed, frame_parts_most);
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < frames.size(); ++i) {
        shown_frame = frames[i].data();
        const frame_parts& c = changes[i];
        scaled_frame(out, c.parts.data(), int(c.parts.size()), c.whole, fill, changed,
                     frame_parts_most);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / double(frames.size() - 1);
}

// The changed tiles only converted, as every size converts them: what
// the scaling adds to.
static double run_conversion()
{
    static std::vector<uint32_t> unscaled(640 * 480);
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; i < frames.size(); ++i) {
        shown_frame = frames[i].data();
        pixel_rect all = {0, 0, 640, 480};
        if (changes[i].whole)
            fill(all, unscaled.data(), 640);
        for (const pixel_rect& part : changes[i].parts)
            fill(part, unscaled.data() + part.y * 640 + part.x, 640);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds / double(frames.size() - 1);
}

static void print_median(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    double t = times[times.size() / 2];
    std::printf("%-10s %12.2f %13.3f%%\n", name, t * 1e6, t * 60 * 100);
}

int main(int argc, char** argv)
{
    int count = argc > 1 ? std::atoi(argv[1]) : 3000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<std::pair<int, int>> sizes;
    for (int i = 3; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
            sizes.push_back({w, h});
    }
    if (sizes.empty())
        sizes = {{640, 480}, {1280, 960}, {960, 720}, {1000, 750}, {1600, 1200}, {1920, 1440}};
    draw_frames(count < 2 ? 2 : count);
    size_t tiles = 0, wholes = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        wholes += changes[i].whole;
        for (const pixel_rect& r : changes[i].parts)
            tiles += size_t(r.w / tile_size);
    }
    std::printf("%zu frames at 60 a second, %zu of them whole, %.1f changed tiles in each "
                "other, median of %d rounds\n",
                frames.size(), wholes, double(tiles) / double(frames.size() - 1 - wholes), rounds);
    std::printf("%-10s %12s %14s\n", "window", "us a frame", "core at 60/s");
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r)
        times.push_back(run_conversion());
    print_median("converted", times);
    for (auto [w, h] : sizes) {
        times.clear();
        for (int r = 0; r < rounds; ++r)
            times.push_back(run(w, h));
        char name[32];
        std::snprintf(name, sizeof name, "%dx%d", w, h);
        print_median(name, times);
    }
}
