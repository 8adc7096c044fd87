#include "emergency.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "host/host.h"
#include "saving/saving.h"
#include "text/text.h"

extern "C" char* program_invocation_short_name;

void emergency_cleanup()
{
    gallery_progress_erase();
    tty_restore();
    partial_files_remove();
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

// The thread that is ending the run: one that comes after it, with words
// of its own (a watcher of the display seeing what the program's thread
// saw too), waits for the end rather than say a second line.
// A thread is known by the address of its own mark: the same on Linux and
// on a page, and safe to take in a signal handler.
static std::atomic<uintptr_t> ending_thread{0};
static thread_local char thread_mark;

void emergency_exit(const char* message, int status)
{
    uintptr_t self = reinterpret_cast<uintptr_t>(&thread_mark);
    uintptr_t first = 0;
    if (!ending_thread.compare_exchange_strong(first, self) && first != self)
        for (;;)
            pause();
    emergency_cleanup();
    if (!console_at_line_start())
        write_all("\r\n");  // not glued onto the text screen's last words
    write_all(program_invocation_short_name);
    write_all(": ");
    write_all(message);
    write_all("\n");
    _exit(status);
}

void display_lost(const char* why)
{
    emergency_exit(why, 1);
}
