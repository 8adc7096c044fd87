#include "screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "displays/displays.h"
#include "host/host.h"
#include "saving/saving.h"
#include "screen/screen.h"
#include "settings.h"
#include "video_mode.h"

// A shot's name is a picture's, "<program>-shot-NNNNN.png".
static std::string shot_stem()
{
    return std::string(program_name()) + "-shot";
}

// What went wrong with the system's reason, naming the folder as the
// messages show it.
static std::string in_folder(const char* what, const std::string& folder)
{
    int error = errno;
    return what + quoted_value(folder.c_str()) + ": " + std::strerror(error);
}

// The folder the program was started in; false, with the reason naming
// it, when it cannot be written in any more (removed since: the kernel's
// name for it then ends in " (deleted)").
static bool start_folder(std::string& folder, std::string& why)
{
    char here[4096];
    if (getcwd(here, sizeof here)) {
        folder = here;
        return true;
    }
    int error = errno;
    ssize_t length = readlink("/proc/self/cwd", here, sizeof here - 1);
    std::string name = length > 0 ? quoted_value(std::string(here, size_t(length)).c_str())
                                  : std::string("the folder it was started in");
    why = "cannot write in " + name + ": " + std::strerror(error);
    return false;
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
        why = in_folder("cannot write in ", folder);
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
        why = in_folder("cannot write in ", folder);
        written = false;
    }
    // The first number that no shot in the folder has, by a name of any
    // width; a folder that cannot be read (write and search permission
    // only) has its names found taken one by one.
    taken_numbers taken;
    std::string stem = shot_stem();
    if (written)
        read_taken_numbers(folder, stem.c_str(), taken);
    for (int64_t number = taken.first_free(1); written && number != 0;
         number = number == last_picture_number ? 0 : taken.first_free(number + 1)) {
        path = folder + "/" + picture_name(stem.c_str(), number);
        if (give_name(hidden.c_str(), path.c_str())) {
            partial_file_set(screenshot_file_place, nullptr);
            return true;
        }
        if (errno != EEXIST) {
            why = in_folder("cannot name it in ", folder);
            written = false;
        }
    }
    if (written)
        why = "every shot's name is taken";
    unlink(hidden.c_str());
    partial_file_set(screenshot_file_place, nullptr);
    return false;
}

// The display keeps it (a page downloads it), named as the shots in a
// folder are, counted through the run.
static bool offer_shot(std::string& name, std::string& why)
{
    static int64_t number = 0;
    if (number == last_picture_number) {
        why = "every shot's name is taken";
        return false;
    }
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    png_encoder* encoder = png_encoder_new(screen_width, screen.height);
    size_t size = 0;
    const uint8_t* png = encoder ? encode_png(*encoder, &screen.pixels[0][0], screen_width,
                                              screen.height, rgb,
                                              shape_at_4_3(screen_width, screen.height), size, why)
                                 : nullptr;
    if (!encoder)
        why = "out of memory";
    if (png) {
        name = picture_name(shot_stem().c_str(), ++number);
        display().offer_file(name.c_str(), png, size);
    }
    png_encoder_free(encoder);
    return png != nullptr;
}

bool take_screenshot(std::string& path, std::string& why)
{
    if (!in_graphics_mode()) {
        why = "the screen is in text mode";
        return false;
    }
    if (display().offer_file)
        return offer_shot(path, why);
    std::string folder = settings.save_dir;
    if (folder.empty() && !start_folder(folder, why))
        return false;
    return write_shot(folder, path, why);
}
