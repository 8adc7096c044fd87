// Counts the heap allocations a process makes on its main thread, the one
// that draws: loaded with LD_PRELOAD, it stands in for the C library's
// allocation calls (operator new and the C++ library's containers come
// through them too), counts those made on the thread whose id is the
// process's, and hands each call on to the C library's own allocator. At
// exit it adds a line "<pid> <count>" to the file named by
// MAIN_THREAD_ALLOCATIONS, if that is set.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* old, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

namespace {

std::atomic<long> main_thread_count{0};

void count()
{
    if (gettid() == getpid())
        main_thread_count.fetch_add(1, std::memory_order_relaxed);
}

bool power_of_two(size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// A destructor of the last library to be unloaded: after the program's own.
__attribute__((destructor)) void report()
{
    const char* path = std::getenv("MAIN_THREAD_ALLOCATIONS");
    if (!path || !*path)
        return;
    char line[64];
    int length = std::snprintf(line, sizeof line, "%ld %ld\n", long(getpid()),
                               main_thread_count.load());
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, line, size_t(length)) != length)
        std::fputs("main_thread_allocations: the count was not written\n", stderr);
    close(fd);
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    count();
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size)
{
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* old, size_t size)
{
    count();
    return __libc_realloc(old, size);
}

void* reallocarray(void* old, size_t n, size_t size)
{
    count();
    size_t bytes;
    if (__builtin_mul_overflow(n, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(old, bytes);
}

void* memalign(size_t alignment, size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    count();
    if (!power_of_two(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** place, size_t alignment, size_t size)
{
    count();
    if (!power_of_two(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *place = p;
    return 0;
}

void* valloc(size_t size)
{
    count();
    return __libc_valloc(size);
}

void* pvalloc(size_t size)
{
    count();
    return __libc_pvalloc(size);
}

}  // extern "C"
