#include "figure_saver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framebuffer.h"
#include "palette_rgb.h"
#include "png_file.h"
#include "session.h"
#include "settings.h"

static bool touched = false;
static int64_t finished_count = 0;
static long next_number = 1;

bool saver_prepare(const std::string& folder, std::string& why)
{
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        why = "cannot make the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = folder + " is not a folder";
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        why = "cannot write into " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void figure_touched()
{
    touched = true;
}

// A fresh file: numbers already taken in the folder are skipped, so no
// earlier picture is ever overwritten.
static std::FILE* open_next(std::string& path)
{
    for (;; ++next_number) {
        char name[64];
        std::snprintf(name, sizeof name, "/%s-%05ld.png", program_name(), next_number);
        path = settings.save_dir + name;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ++next_number;
            return fdopen(fd, "wb");
        }
        if (errno != EEXIST)
            return nullptr;
    }
}

static void save()
{
    std::string path;
    std::FILE* file = open_next(path);
    std::string why = std::strerror(errno);
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    bool written = file && write_png(file, &screen.pixels[0][0], screen_width, screen.height, rgb, why);
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (!written)
        fail_run(("PRISMO_SAVE: cannot write " + path + ": " + why).c_str());
}

void figure_finished()
{
    if (!touched)
        return;
    touched = false;
    if (!settings.save_dir.empty())
        save();
    ++finished_count;
    if (settings.figures > 0 && finished_count >= settings.figures)
        quit_run();
}
