#include "figure_saver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "emergency.h"
#include "framebuffer.h"
#include "palette_rgb.h"
#include "png_file.h"
#include "failure.h"
#include "gallery_progress.h"
#include "program_name.h"
#include "settings.h"
#include "whole_file.h"

static bool touched = false;
static int64_t finished_count = 0;
static long next_number = 1;

static std::string picture_name(long number)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s-%05ld.png", program_name(), number);
    return name;
}

static std::string in_folder(const std::string& name)
{
    return settings.save_dir + "/" + name;
}

// A picture is written under a hidden name of this process's, which
// viewers and the numbering pass over, and takes its own name only when
// whole.
static std::string hidden_name(const std::string& name)
{
    return "." + name + "." + std::to_string(getpid());
}

static std::string system_reason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// What saving does, tried once with a file of no picture's name: made,
// named, removed.
static bool try_a_file(const std::string& folder, std::string& why)
{
    std::string named = folder + "/" + hidden_name(std::string(program_name()) + "-check");
    std::string name = named + ".part";
    int fd = create_new_file(name.c_str());
    if (fd < 0) {
        why = system_reason("cannot make a file in it");
        return false;
    }
    close(fd);
    if (!give_name(name.c_str(), named.c_str())) {
        why = system_reason("cannot name a file in it");
        unlink(name.c_str());
        return false;
    }
    if (unlink(named.c_str()) != 0) {
        why = system_reason("cannot remove a file from it");
        return false;
    }
    return true;
}

bool saver_prepare(const std::string& folder, std::string& why)
{
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        why = system_reason("cannot make the folder");
        return false;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        bool link = lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        why = link ? "it is a link that leads nowhere" : system_reason("cannot reach it");
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        why = "it is not a folder";
        return false;
    }
    return try_a_file(folder, why);
}

void figure_touched()
{
    touched = true;
}

static bool taken(long number)
{
    struct stat info;
    return lstat(in_folder(picture_name(number)).c_str(), &info) == 0;
}

[[noreturn]] static void cannot_save(long number, const std::string& why)
{
    std::string message = "PRISMO_SAVE: cannot save " + picture_name(number) + " in " +
                          quoted_value(settings.save_dir.c_str()) + ": " + why;
    fail_run(message.c_str());
}

// The hidden file for the next free number, open for writing. The exit
// path is told of it just before it is made, so that it never exists
// unknown to it; a hidden name already there (left by an earlier process
// of the same id) passes the turn to the next number.
static int create_hidden(long& number, std::string& path)
{
    for (;; ++number) {
        if (taken(number))
            continue;
        path = in_folder(hidden_name(picture_name(number)) + ".part");
        emergency_set_partial_file(path.c_str());
        int fd = create_new_file(path.c_str());
        if (fd >= 0)
            return fd;
        int error = errno;
        emergency_set_partial_file(nullptr);
        if (error != EEXIST)
            cannot_save(number, std::strerror(error));
    }
}

[[noreturn]] static void drop(const std::string& path, long number, const std::string& why)
{
    unlink(path.c_str());
    emergency_set_partial_file(nullptr);
    cannot_save(number, why);
}

static void save()
{
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    long number = next_number;
    std::string path;
    int fd = create_hidden(number, path);
    std::string why;
    bool written = write_png(fd, &screen.pixels[0][0], screen_width, screen.height, rgb, why);
    if (close(fd) != 0 && written) {
        written = false;
        why = std::strerror(errno);
    }
    if (!written)
        drop(path, number, why);
    // A name taken meanwhile is passed over like any other.
    while (!give_name(path.c_str(), in_folder(picture_name(number)).c_str())) {
        if (errno != EEXIST)
            drop(path, number, std::strerror(errno));
        ++number;
    }
    emergency_set_partial_file(nullptr);
    next_number = number + 1;
}

bool figure_finished()
{
    if (!touched)
        return false;
    touched = false;
    ++finished_count;
    if (!settings.save_dir.empty()) {
        save();
        gallery_progress_saved(finished_count);
    }
    return settings.figures > 0 && finished_count >= settings.figures;
}
