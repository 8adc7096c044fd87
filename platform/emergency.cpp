#include "emergency.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "console.h"
#include "gallery_progress.h"
#include "terminal.h"

extern "C" char* program_invocation_short_name;

// A fixed buffer: a signal handler cannot allocate. The flag is an atomic
// so that the name is whole before a handler can see it (lock-free, so a
// handler may touch it).
static char partial_file[4096];
static std::atomic<bool> has_partial_file{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads the flag");

void emergency_set_partial_file(const char* path)
{
    has_partial_file.store(false);
    if (!path)
        return;
    size_t length = std::strlen(path);
    if (length >= sizeof partial_file)
        return;  // too long to have been created
    std::memcpy(partial_file, path, length + 1);
    has_partial_file.store(true);
}

void emergency_cleanup()
{
    gallery_progress_erase();
    terminal_restore();
    if (has_partial_file.exchange(false))
        unlink(partial_file);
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
