// How long an average figure stays on screen at the default window speed:
// the full edition's figures are run through the engine with the real
// generator, and their pixels counted as the emulated adapter draws them.
//
//   build/bench/figure_time [figures]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "draw.h"
#include "figure.h"
#include "geometry.h"
#include "machine/settings.h"
#include "rand15.h"
#include "stand_in_display.h"

static std::vector<int64_t> run_figures(int count, const geometry_profile& profile)
{
    geometry = profile;
    seed_rand15(1234);
    std::vector<int64_t> sizes;
    for (int i = 0; i < count; ++i) {
        stand_in_pixels = 0;
        start_figure();
        while (draw(200) > 1) {
            start_stroke();
            while (draw(10) > 1)
                draw_segment();
        }
        sizes.push_back(stand_in_pixels);
    }
    return sizes;
}

static void report(const char* name, const std::vector<int64_t>& sizes)
{
    int64_t total = 0;
    int64_t shorter = 0;  // figures gone in under a tenth of a second
    for (int64_t s : sizes) {
        total += s;
        if (s * 10 < default_window_speed)
            ++shorter;
    }
    double mean = double(total) / double(sizes.size());
    std::printf("%s: %zu figures, %.0f pixels on average, %.2f s on screen at %lld pixels/s; "
                "%.1f%% last under 0.1 s\n",
                name, sizes.size(), mean, mean / double(default_window_speed),
                (long long)default_window_speed, 100.0 * double(shorter) / double(sizes.size()));
}

int main(int argc, char** argv)
{
    int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    report("640x480", run_figures(count, vga_profile));
    report("640x350", run_figures(count, ega_profile));
}
