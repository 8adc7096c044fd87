#include "figure_saver.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gallery_progress.h"
#include "host/host.h"
#include "picture_names.h"
#include "picture_writers.h"
#include "screen/screen.h"
#include "whole_file.h"

static std::string folder;
static int64_t figure_limit = 0;
static bool touched = false;
static int64_t finished_count = 0;
static int64_t next_number = 1;
// The numbers the folder's pictures had when the run began, by names of
// any width: passed over as the pictures are numbered.
static taken_numbers taken;
static bool failure_told = false;
static std::string failure;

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
// named, removed. Its name is as long as the longest a picture is written
// under (the largest number there is), so a folder whose path leaves no
// room for that is refused now, not at every save.
static bool try_a_file(const std::string& folder, std::string& why)
{
    const size_t longest_number = 19;  // digits of the largest long
    const std::string check = "-check";
    std::string padding(longest_number + std::strlen(".png") - check.size(), 'x');
    std::string named = folder + "/" +
                        hidden_name(std::string(program_name()) + "-" + padding + check);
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

// The folder and every missing folder on the way to it, as mkdir -p makes
// them: one already there, or a link, is taken as it is.
static bool make_folders(const std::string& path)
{
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            return true;
    }
}

static bool prepare(std::string& why)
{
    if (!make_folders(folder)) {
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

static bool ends_with(const char* text, size_t length, const char* end)
{
    size_t end_length = std::strlen(end);
    return length >= end_length && std::memcmp(text + length - end_length, end, end_length) == 0;
}

// The process whose hidden partial file this is, by its name
// (".<picture>.png.<pid>.part", ".<program>-check.<pid>.part" or
// ".<program>-shot.<pid>.part"); 0 when the name is none of those.
static long partial_file_owner(const char* name)
{
    size_t length = std::strlen(name);
    if (name[0] != '.' || !ends_with(name, length, ".part"))
        return 0;
    size_t digits_end = length - 5, digits_start = digits_end;
    while (digits_start > 0 && name[digits_start - 1] >= '0' && name[digits_start - 1] <= '9')
        --digits_start;
    if (digits_start == digits_end || digits_end - digits_start > 9 || digits_start < 2 ||
        name[digits_start - 1] != '.')
        return 0;
    size_t stem = digits_start - 1;
    if (!ends_with(name, stem, ".png") && !ends_with(name, stem, "-check") &&
        !ends_with(name, stem, "-shot"))
        return 0;
    long pid = 0;
    for (size_t i = digits_start; i < digits_end; ++i)
        pid = pid * 10 + (name[i] - '0');
    return pid;
}

// The folder read once before this run saves: the numbers its pictures
// have are taken. And a run killed outright (kill -9, a power cut) leaves
// its partial files: those whose process is gone are removed, so they do
// not pile up. One whose number a live process has now is left alone. A
// folder that cannot be read (write and search permission only) has its
// names found taken one by one as the pictures are named.
static void read_the_folder()
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        if (int64_t number = number_in_name(entry->d_name, program_name())) {
            taken.note(number);
            continue;
        }
        long pid = partial_file_owner(entry->d_name);
        if (pid <= 0 || pid == long(getpid()) || kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        unlink((folder + "/" + entry->d_name).c_str());
    }
    closedir(dir);
    taken.settle();
}

bool saver_start(const std::string& into, int64_t limit, std::string& why)
{
    folder = into;
    figure_limit = limit;
    if (folder.empty())
        return true;
    if (!prepare(why))
        return false;
    read_the_folder();
    return true;
}

void figure_touched()
{
    touched = true;
}

static std::string cannot_save_message(int64_t number, const std::string& why)
{
    return "PRISMO_SAVE: cannot save " + picture_name(program_name(), number) + " in " +
           quoted_value(folder.c_str()) + ": " + why;
}

// Told once, by whoever ends the run with it.
static figure_outcome cannot_save(int64_t number, const std::string& why)
{
    failure_told = true;
    failure = cannot_save_message(number, why);
    return figure_outcome::cannot_save;
}

const std::string& saver_failure()
{
    return failure;
}

// The first picture the writers could not write ends the run, once those
// before it are saved.
static figure_outcome writers_failed()
{
    int64_t number = 0;
    std::string why;
    writers_wait(number, why);
    return cannot_save(number, why);
}

// The copy for the writers goes by the caches, which keep the screen
// the next figure is drawn in; it is whole in memory before the writers
// are told of it.
static void copy_past_the_caches(uint8_t* to, const uint8_t* from, size_t size)
{
#if defined(__SSE2__)
    size_t head = (16 - reinterpret_cast<uintptr_t>(to) % 16) % 16;
    if (head > size)
        head = size;
    std::memcpy(to, from, head);
    size_t at = head;
    for (; at + 16 <= size; at += 16)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + at),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
    std::memcpy(to + at, from + at, size - at);
    _mm_sfence();
#else
    std::memcpy(to, from, size);
#endif
}

// The screen goes to the writers as it is now, with the palette it was
// drawn in and the next number; the drawing goes on while it is written.
// The writers pass over numbers whose names are taken, as they name the
// pictures in order, so the folder is not looked at here.
static figure_outcome save()
{
    if (!writers_started()) {
        std::string why;
        if (!writers_start(folder, program_name(), taken, why))
            return cannot_save(next_number, why);
    }
    picture_job* job = writers_job();
    if (!job)
        return writers_failed();
    job->number = next_number;
    if (next_number < last_picture_number)
        ++next_number;
    job->height = screen.height;
    copy_past_the_caches(&job->pixels[0][0], &screen.pixels[0][0],
                         sizeof job->pixels[0] * size_t(screen.height));
    display_palette(screen.palette, screen.ega_colours, job->rgb);
    writers_hand_over();
    return figure_outcome::go_on;
}

figure_outcome figure_finished()
{
    if (!touched)
        return figure_outcome::go_on;
    touched = false;
    ++finished_count;
    if (!folder.empty()) {
        if (save() == figure_outcome::cannot_save)
            return figure_outcome::cannot_save;
        // What is on the disk, not what is on its way there.
        gallery_progress_saved(writers_named());
    }
    if (figure_limit > 0 && finished_count >= figure_limit)
        return figure_outcome::limit_reached;
    return figure_outcome::go_on;
}

figure_outcome saver_drain()
{
    int64_t number = 0;
    std::string why;
    if (!writers_wait(number, why))
        return cannot_save(number, why);
    if (writers_started())
        gallery_progress_saved(writers_named());
    return figure_outcome::go_on;
}

std::string saver_stop()
{
    int64_t number = 0;
    std::string why;
    bool saved = writers_wait(number, why);
    writers_stop();
    return saved || failure_told ? std::string() : cannot_save_message(number, why);
}
