#include "emergency.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "text/console.h"
#include "saving/gallery_progress.h"
#include "host/tty.h"
#include "saving/whole_file.h"

extern "C" char* program_invocation_short_name;

// Fixed buffers: a signal handler cannot allocate. Each flag is an atomic
// so that its name is whole before a handler can see it (lock-free, so a
// handler may touch it). A place's name is written only while its flag is
// down.
struct partial_file {
    char path[4096];
    std::atomic<bool> set{false};
};
static partial_file partial_files[partial_file_places];
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads the flags");

// Files being made now, and whether the exit path has begun: once it has,
// no new file is begun, and those begun before are waited for.
static std::atomic<int> files_being_made{0};
static std::atomic<bool> ending{false};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the count");

void emergency_set_partial_file(int place, const char* path)
{
    if (place < 0 || place >= partial_file_places)
        return;
    partial_file& file = partial_files[place];
    file.set.store(false);
    if (!path)
        return;
    size_t length = std::strlen(path);
    if (length >= sizeof file.path)
        return;  // too long to have been created
    std::memcpy(file.path, path, length + 1);
    file.set.store(true);
}

int emergency_make_partial_file(int place, const char* path)
{
    files_being_made.fetch_add(1);
    int fd = -1;
    if (ending.load()) {
        errno = ECANCELED;
    } else {
        emergency_set_partial_file(place, path);
        fd = create_new_file(path);
        if (fd < 0) {
            int error = errno;
            emergency_set_partial_file(place, nullptr);
            errno = error;
        }
    }
    files_being_made.fetch_sub(1);
    return fd;
}

void emergency_cleanup()
{
    gallery_progress_erase();
    ending.store(true);
    tty_restore();
    while (files_being_made.load() > 0) {
        // One file being made: a moment.
    }
    for (partial_file& file : partial_files)
        if (file.set.exchange(false))
            unlink(file.path);
}

static int error_fd = STDERR_FILENO;

void emergency_keep_stderr()
{
    int fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd >= 0)
        error_fd = fd;
}

static void write_all(const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0) {
        ssize_t n = write(error_fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void emergency_exit(const char* message, int status)
{
    emergency_cleanup();
    if (!console_at_line_start())
        write_all("\r\n");  // not glued onto the text screen's last words
    write_all(program_invocation_short_name);
    write_all(": ");
    write_all(message);
    write_all("\n");
    _exit(status);
}
