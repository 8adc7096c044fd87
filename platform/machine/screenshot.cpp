#include "screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "host/host.h"
#include "saving/saving.h"
#include "screen/screen.h"
#include "settings.h"
#include "video_mode.h"

static std::string shot_path(const std::string& folder, long number)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s-shot-%05ld.png", program_name(), number);
    return folder + "/" + name;
}

// Written whole under a hidden name, then given the first free name. The
// hidden file is on the exit path's list before it exists, so that a
// signal meanwhile removes it (this is the drawing thread, which the
// signals reach: it must not wait on itself as the writers' threads do).
static bool write_shot(const std::string& folder, std::string& path, std::string& why)
{
    std::string hidden = folder + "/." + program_name() + "-shot." + std::to_string(getpid()) +
                         ".part";
    partial_file_set(screenshot_file_place, hidden.c_str());
    int fd = create_new_file(hidden.c_str());
    if (fd < 0) {
        why = std::strerror(errno);
        partial_file_set(screenshot_file_place, nullptr);
        return false;
    }
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    png_encoder* encoder = png_encoder_new(screen_width, screen.height);
    bool written = encoder &&
                   write_png(*encoder, fd, &screen.pixels[0][0], screen_width, screen.height, rgb,
                             shape_at_4_3(screen_width, screen.height), why);
    if (!encoder)
        why = "out of memory";
    png_encoder_free(encoder);
    if (close(fd) != 0 && written) {
        why = std::strerror(errno);
        written = false;
    }
    for (long number = 1; written && number < 100000; ++number) {
        path = shot_path(folder, number);
        if (give_name(hidden.c_str(), path.c_str())) {
            partial_file_set(screenshot_file_place, nullptr);
            return true;
        }
        if (errno != EEXIST) {
            why = std::strerror(errno);
            break;
        }
    }
    if (written)
        why = why.empty() ? "every shot's name is taken" : why;
    unlink(hidden.c_str());
    partial_file_set(screenshot_file_place, nullptr);
    return false;
}

bool take_screenshot(std::string& path, std::string& why)
{
    if (!in_graphics_mode()) {
        why = "the screen is in text mode";
        return false;
    }
    std::string folder = settings.save_dir;
    if (folder.empty()) {
        char here[4096];
        folder = getcwd(here, sizeof here) ? here : ".";
    }
    return write_shot(folder, path, why);
}
