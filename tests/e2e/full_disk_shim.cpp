// A full disk where a small filesystem cannot be mounted: loaded with
// LD_PRELOAD, it lets FULL_DISK_BYTES bytes in all be written to regular
// files under the folder FULL_DISK_DIR (a real path, no links), then fails
// every further write there with ENOSPC, after a short write as a disk that
// fills up mid-way gives.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static std::atomic<long long> bytes_written{0};

static bool on_the_full_disk(int fd)
{
    const char* folder = std::getenv("FULL_DISK_DIR");
    if (!folder || !*folder)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    size_t folder_length = std::strlen(folder);
    return std::strncmp(path, folder, folder_length) == 0 && path[folder_length] == '/';
}

static long long room()
{
    const char* text = std::getenv("FULL_DISK_BYTES");
    long long size = text ? std::atoll(text) : 0;
    long long left = size - bytes_written.load();
    return left > 0 ? left : 0;
}

extern "C" ssize_t write(int fd, const void* data, size_t length)
{
    if (length > 0 && on_the_full_disk(fd)) {
        long long left = room();
        if (left == 0) {
            errno = ENOSPC;
            return -1;
        }
        if (static_cast<long long>(length) > left)
            length = static_cast<size_t>(left);
        long written = syscall(SYS_write, fd, data, length);
        if (written > 0)
            bytes_written += written;
        return written;
    }
    return syscall(SYS_write, fd, data, length);
}
