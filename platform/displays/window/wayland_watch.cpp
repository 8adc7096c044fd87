#include "wayland_watch.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <wayland-client.h>

const char wayland_lost[] = "lost the connection to the Wayland compositor";

// Whether the socket in WAYLAND_SOCKET was made here.
static bool made_here = false;

int wayland_hand_over()
{
    made_here = false;
    const char* handed = std::getenv("WAYLAND_SOCKET");
    if (handed && *handed) {
        char* end = nullptr;
        errno = 0;
        long fd = std::strtol(handed, &end, 10);
        if (errno || *end || fd < 0 || fd > INT32_MAX || fcntl(int(fd), F_GETFD) < 0)
            return -1;  // libwayland refuses it as well
        return int(fd);
    }
    // libwayland looks for the compositor as it would for SDL, and its
    // connection has sent nothing yet: a copy of its socket is a
    // connection as new, which SDL's libwayland starts on afresh.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return -1;
    int fd = fcntl(wl_display_get_fd(display), F_DUPFD_CLOEXEC, 3);
    wl_display_disconnect(display);
    if (fd < 0)
        return -1;
    if (setenv("WAYLAND_SOCKET", std::to_string(fd).c_str(), 1) != 0) {
        ::close(fd);
        return -1;
    }
    made_here = true;
    return fd;
}

int wayland_taken(int fd, bool on_wayland)
{
    if (fd < 0)
        return -1;
    if (!std::getenv("WAYLAND_SOCKET"))
        return on_wayland ? fd : -1;  // taken; where SDL's start failed, closed by SDL too
    // Another driver came first and the socket is still here.
    if (made_here) {
        unsetenv("WAYLAND_SOCKET");
        ::close(fd);
    }
    made_here = false;
    return -1;
}

bool wayland_hung_up(int fd)
{
    if (fd < 0)
        return false;
    // POLLRDHUP comes as soon as the other end has closed, before what it
    // sent last is read; POLLHUP and POLLERR come unasked.
    pollfd watched = {fd, POLLRDHUP, 0};
    int ready;
    do
        ready = poll(&watched, 1, 0);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && (watched.revents & (POLLHUP | POLLERR | POLLRDHUP));
}

bool wayland_connection_broken(void* wl_display)
{
    return wl_display && wl_display_get_error(static_cast<struct wl_display*>(wl_display)) != 0;
}

// The crash guard's state, for its handler.
static volatile sig_atomic_t guarded_fd = -1;
static void (*volatile guard_gone)(const char* why) = nullptr;
static struct sigaction before_segv, before_bus;

static void on_crash(int sig)
{
    int saved_errno = errno;
    if (wayland_hung_up(guarded_fd))
        guard_gone(wayland_lost);
    // Back to what it was: the faulting instruction runs again and faults
    // there.
    sigaction(sig, sig == SIGBUS ? &before_bus : &before_segv, nullptr);
    errno = saved_errno;
}

wayland_crash_guard::wayland_crash_guard(int fd, void (*gone)(const char* why)) : armed(fd >= 0)
{
    if (!armed)
        return;
    guarded_fd = fd;
    guard_gone = gone;
    struct sigaction action = {};
    action.sa_handler = on_crash;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &before_segv);
    sigaction(SIGBUS, &action, &before_bus);
}

wayland_crash_guard::~wayland_crash_guard()
{
    if (!armed)
        return;
    sigaction(SIGSEGV, &before_segv, nullptr);
    sigaction(SIGBUS, &before_bus, nullptr);
    guarded_fd = -1;
}

// The watcher. Never destroyed while it runs: a run that ends by exit()
// with a window open leaves it to the end of the process.
static std::thread* watcher = nullptr;
static int watched_fd = -1;
static int wake_fd = -1;  // an eventfd: stop, or look again
static void (*watch_gone)(const char* why) = nullptr;
static std::atomic<bool> stopping{false};
static std::atomic<bool> making{false};
static std::atomic<void*> watched_display{nullptr};

constexpr int making_look_ms = 200;

static bool failed_now()
{
    return wayland_hung_up(watched_fd) ||
           (making.load() && wayland_connection_broken(watched_display.load()));
}

static void watch()
{
    // The run's signals are for the program's own threads.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (!stopping.load()) {
        pollfd fds[2] = {{watched_fd, POLLRDHUP, 0}, {wake_fd, POLLIN, 0}};
        int ready = poll(fds, 2, making.load() ? making_look_ms : -1);
        if (ready < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLNVAL)
            return;  // not a socket any more: nothing to watch
        if (!stopping.load() && failed_now())
            watch_gone(wayland_lost);
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            ssize_t got = read(wake_fd, &count, sizeof count);
            (void)got;
        }
    }
}

static void wake_watcher()
{
    uint64_t one = 1;
    ssize_t put = write(wake_fd, &one, sizeof one);
    (void)put;
}

void wayland_watch_start(int fd, void (*gone)(const char* why))
{
    wayland_watch_stop();
    if (fd < 0)
        return;
    watched_fd = fd;
    watch_gone = gone;
    watched_display = nullptr;
    making = true;
    stopping = false;
    wayland_watch_check();
    wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0)
        return;
    try {
        watcher = new std::thread(watch);
    } catch (const std::exception&) {
        ::close(wake_fd);
        wake_fd = -1;
    }
}

void wayland_watch_display(void* wl_display)
{
    watched_display = wl_display;
}

void wayland_watch_made()
{
    if (watched_fd < 0)
        return;
    making = false;
    if (wake_fd >= 0)
        wake_watcher();  // to sleep without end
}

void wayland_watch_check()
{
    if (watched_fd >= 0 && failed_now())
        watch_gone(wayland_lost);
}

void wayland_watch_stop()
{
    if (watcher) {
        stopping = true;
        wake_watcher();
        watcher->join();
        delete watcher;
        watcher = nullptr;
    }
    if (wake_fd >= 0)
        ::close(wake_fd);
    wake_fd = -1;
    watched_fd = -1;
    watched_display = nullptr;
    making = false;
}
