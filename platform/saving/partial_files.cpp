#include "partial_files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "whole_file.h"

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

// Files being made now, and whether the way out has begun: once it has,
// no new file is begun, and those begun before are waited for.
static std::atomic<int> files_being_made{0};
static std::atomic<bool> ending{false};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the count");

void partial_file_set(int place, const char* path)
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

int partial_file_make(int place, const char* path)
{
    files_being_made.fetch_add(1);
    int fd = -1;
    if (ending.load()) {
        errno = ECANCELED;
    } else {
        partial_file_set(place, path);
        fd = create_new_file(path);
        if (fd < 0) {
            int error = errno;
            partial_file_set(place, nullptr);
            errno = error;
        }
    }
    files_being_made.fetch_sub(1);
    return fd;
}

void partial_files_remove()
{
    ending.store(true);
    while (files_being_made.load() > 0) {
        // One file being made: a moment.
    }
    for (partial_file& file : partial_files)
        if (file.set.exchange(false))
            unlink(file.path);
}
