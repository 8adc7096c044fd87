// How fast the platform draws the program's own lines: the full edition's
// engine, seeded, makes one sequence of segments (eight mirrored lines
// each) at 640x480, recorded first; then each way of drawing them draws the
// whole sequence into a 640x480 screen of one byte a pixel, in rounds that
// take every contender in turn, and the median round of each counts.
//
//   build/bench/draw_speed [segments] [rounds]
//
// The contenders:
//   draw         raster_line, as the graphics screen draws.
//   tight loop   the plain pointer-stepping line of one pixel per step:
//                the same pixels as raster_line, one store, an error
//                update and a conditional minor step each, no clipping
//                (every line of the figures lies on the screen) and no
//                runs.
//   write limit  only the stores a line cannot do without, in their
//                fastest form: one memset of the line's length for a line
//                wider than tall, one byte a row at the screen's stride
//                for a taller one. No line drawing can be faster.
//   row limit    not a way of drawing, a measure of what stands between
//                draw and the write limit: one byte a row that a line
//                crosses, at the screen's stride. A line wider than tall
//                crosses minor + 1 rows, and each is a line of the cache
//                of its own to fetch and write back, however its pixels
//                are stored.
//   SDL          SDL2's software renderer on an 8-bit surface of 640x480
//                with the 16 colours, SDL_RenderDrawLine for each line.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw.h"
#include "figure.h"
#include "geometry.h"
#include "rand15.h"
#include "screen/raster.h"
#include "stand_in_display.h"

namespace {

constexpr int16_t width = stand_in_width, height = stand_in_height;

// The figures' lines as the stand-in display kept them.
using line = stand_in_line;
const std::vector<line>& lines = stand_in_lines;

void record_segments(int count)
{
    geometry = vga_profile;
    seed_rand15(1234);
    stand_in_keep_lines(size_t(count) * 8);
    int segments = 0;
    while (segments < count) {
        start_figure();
        while (segments < count && draw(200) > 1) {
            start_stroke();
            while (segments < count && draw(10) > 1) {
                draw_segment();
                ++segments;
            }
        }
    }
}

std::vector<uint8_t> screen(size_t(width) * height);

int64_t draw_all()
{
    int64_t drawn = 0;
    for (const line& l : lines)
        drawn += raster_line(screen.data(), width, height, l.x0, l.y0, l.x1, l.y1, l.colour);
    return drawn;
}

// Bresenham's loop as one would write it plainly for a line known to lie
// on the screen: a pointer stepped along the major axis every pixel and
// across it when the error term overflows, the same rounding as
// raster_line, no clipping, no bounds checks, one pixel a step.
int32_t tight_line(uint8_t* pixels, const line& l)
{
    int32_t dx = l.x1 - l.x0, dy = l.y1 - l.y0;
    int32_t span_x = std::abs(dx), span_y = std::abs(dy);
    ptrdiff_t step_x = dx < 0 ? -1 : 1;
    ptrdiff_t step_y = dy < 0 ? -width : width;
    bool x_major = span_x >= span_y;
    int32_t major = x_major ? span_x : span_y;
    int32_t minor = x_major ? span_y : span_x;
    ptrdiff_t major_step = x_major ? step_x : step_y;
    ptrdiff_t minor_step = x_major ? step_y : step_x;
    uint8_t* p = pixels + ptrdiff_t(l.y0) * width + l.x0;
    int32_t error = major;
    for (int32_t i = 0; i <= major; ++i) {
        *p = l.colour;
        p += major_step;
        error += 2 * minor;
        if (error >= 2 * major) {
            error -= 2 * major;
            p += minor_step;
        }
    }
    return major + 1;
}

int64_t tight_all()
{
    int64_t drawn = 0;
    for (const line& l : lines)
        drawn += tight_line(screen.data(), l);
    return drawn;
}

// The line's length in bytes, in the cheapest stores: a memset along a
// row, or one byte a row down a column; not the line's pixels.
int32_t limit_line(uint8_t* pixels, const line& l)
{
    int32_t span_x = std::abs(l.x1 - l.x0), span_y = std::abs(l.y1 - l.y0);
    if (span_x >= span_y) {
        std::memset(pixels + ptrdiff_t(l.y0) * width + std::min(l.x0, l.x1), l.colour,
                    size_t(span_x) + 1);
        return span_x + 1;
    }
    uint8_t* p = pixels + ptrdiff_t(std::min(l.y0, l.y1)) * width + l.x0;
    for (int32_t i = 0; i <= span_y; ++i, p += width)
        *p = l.colour;
    return span_y + 1;
}

int64_t limit_all()
{
    int64_t drawn = 0;
    for (const line& l : lines)
        drawn += limit_line(screen.data(), l);
    return drawn;
}

// One byte in each row the line crosses, down a column.
int32_t row_limit_line(uint8_t* pixels, const line& l)
{
    int32_t span_x = std::abs(l.x1 - l.x0), span_y = std::abs(l.y1 - l.y0);
    uint8_t* p = pixels + ptrdiff_t(std::min(l.y0, l.y1)) * width + l.x0;
    for (int32_t i = 0; i <= span_y; ++i, p += width)
        *p = l.colour;
    return std::max(span_x, span_y) + 1;
}

int64_t row_limit_all()
{
    int64_t drawn = 0;
    for (const line& l : lines)
        drawn += row_limit_line(screen.data(), l);
    return drawn;
}

SDL_Surface* sdl_surface;
SDL_Renderer* sdl_renderer;
SDL_Color sdl_colours[16];

void open_sdl()
{
    SDL_SetMainReady();
    sdl_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!sdl_surface) {
        std::fprintf(stderr, "8-bit surface refused (%s); a 32-bit one\n", SDL_GetError());
        sdl_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                     SDL_PIXELFORMAT_XRGB8888);
    }
    if (!sdl_surface) {
        std::fprintf(stderr, "no SDL surface: %s\n", SDL_GetError());
        std::exit(1);
    }
    // Sixteen distinct colours, so that every colour index maps to itself.
    for (int i = 0; i < 16; ++i)
        sdl_colours[i] = {Uint8(i * 16), Uint8(255 - i * 16), Uint8(i * 8), 255};
    if (sdl_surface->format->palette) {
        SDL_Palette* palette = SDL_AllocPalette(16);
        SDL_SetPaletteColors(palette, sdl_colours, 0, 16);
        SDL_SetSurfacePalette(sdl_surface, palette);
        SDL_FreePalette(palette);
    }
    sdl_renderer = SDL_CreateSoftwareRenderer(sdl_surface);
    if (!sdl_renderer) {
        std::fprintf(stderr, "no SDL software renderer: %s\n", SDL_GetError());
        std::exit(1);
    }
}

int64_t sdl_all()
{
    int64_t drawn = 0;
    uint8_t current = 255;
    for (const line& l : lines) {
        if (l.colour != current) {
            current = l.colour;
            const SDL_Color& c = sdl_colours[current];
            SDL_SetRenderDrawColor(sdl_renderer, c.r, c.g, c.b, c.a);
        }
        SDL_RenderDrawLine(sdl_renderer, l.x0, l.y0, l.x1, l.y1);
        drawn += std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0)) + 1;
    }
    SDL_RenderFlush(sdl_renderer);
    return drawn;
}

struct contender {
    const char* name;
    int64_t (*run)();
    std::vector<double> seconds;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    int segment_count = argc > 1 ? std::atoi(argv[1]) : 400000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    record_segments(segment_count);
    open_sdl();

    // The tight loop sets the same pixels in the same order as draw: the
    // screens they leave must be the same.
    std::fill(screen.begin(), screen.end(), 0);
    int64_t drawn = draw_all();
    std::vector<uint8_t> by_draw = screen;
    std::fill(screen.begin(), screen.end(), 0);
    if (tight_all() != drawn || screen != by_draw) {
        std::fprintf(stderr, "draw and the tight loop set different pixels\n");
        return 1;
    }

    contender contenders[] = {{"draw", draw_all, {}},
                              {"tight loop", tight_all, {}},
                              {"write limit", limit_all, {}},
                              {"SDL software renderer", sdl_all, {}},
                              {"row limit", row_limit_all, {}}};
    for (int round = 0; round < rounds; ++round)
        for (contender& c : contenders) {
            auto start = std::chrono::steady_clock::now();
            int64_t n = c.run();
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (n != drawn) {
                std::fprintf(stderr, "%s drew %lld pixels, draw %lld\n", c.name, (long long)n,
                             (long long)drawn);
                return 1;
            }
            c.seconds.push_back(took.count());
        }

    double pixels_per_segment = double(drawn) / segment_count;
    std::printf("%d segments (%zu lines, %.0f pixels a segment), median of %d rounds:\n",
                segment_count, lines.size(), pixels_per_segment, rounds);
    for (contender& c : contenders)
        std::printf("  %-22s %8.1f ms  %6.3f M segments/s\n", c.name, 1e3 * median(c.seconds),
                    segment_count / median(c.seconds) / 1e6);
    double draw_time = median(contenders[0].seconds);
    std::printf("draw vs row limit: %.2f\n", median(contenders[4].seconds) / draw_time);
    // The last four lines are the summary that ./dev.sh bench ends with.
    std::printf("draw: %.3f M segments/s\n", segment_count / draw_time / 1e6);
    std::printf("draw vs tight loop: %.2fx\n", median(contenders[1].seconds) / draw_time);
    std::printf("draw vs write limit: %.2f\n", median(contenders[2].seconds) / draw_time);
    std::printf("draw vs SDL software renderer: %.2fx\n",
                median(contenders[3].seconds) / draw_time);
    SDL_DestroyRenderer(sdl_renderer);
    SDL_FreeSurface(sdl_surface);
}
