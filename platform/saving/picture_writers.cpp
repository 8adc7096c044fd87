#include "picture_writers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "host/host.h"
#include "partial_files.h"
#include "screen/screen.h"
#include "whole_file.h"

namespace {

// Two jobs a writer, each with a place on the exit path's list.
constexpr int most_writers = screenshot_file_place / 2;

struct writer {
    png_encoder* encoder = nullptr;
    std::thread thread;
};

// Everything here is the lock's, but for the job a writer has taken, which
// is its own until it is done, and the jobs done and last_named, which are
// the naming writer's while it names.
std::mutex lock;
std::condition_variable work_handed;  // to the writers: a job to take, or the end
std::condition_variable job_freed;    // to the drawing thread: a job named or dropped
std::condition_variable writer_ready;

std::unique_ptr<picture_job[]> jobs;
std::unique_ptr<bool[]> done;  // written (or dropped), waiting for its turn to be named
int job_count = 0;
std::vector<writer> writers;
int writers_ready = 0;
bool started = false;

// Counts of jobs since the start; a job's index picks its slot.
uint64_t handed = 0;  // handed over by the drawing thread
uint64_t taken = 0;   // taken by a writer
uint64_t freed = 0;   // named or dropped, in the order handed over
bool naming = false;  // a writer is naming the jobs done, in order
bool ending = false;
bool failed = false;
int64_t failed_number = 0;
std::string failed_why;

// Set before the threads start, never changed while they run.
std::string save_folder;
std::string program;
long process_id = 0;
const taken_numbers* numbers_taken = nullptr;  // when the run began, by names of any width
int64_t last_named = 0;
// Pictures whole under their own names, for the gallery's progress.
std::atomic<long> pictures_named{0};

picture_job& job_at(uint64_t index)
{
    return jobs[index % uint64_t(job_count)];
}

bool& done_at(uint64_t index)
{
    return done[index % uint64_t(job_count)];
}

// The hidden file for the job, open for writing, or -1 with errno. A
// hidden name already there (left by an earlier process of the same id,
// or another job's) passes the job on to the next hidden name.
int make_hidden(picture_job& job)
{
    for (int64_t number = job.number;; ++number) {
        if (!hidden_path(job.hidden, save_folder, program.c_str(), number, process_id))
            return -1;
        int fd = partial_file_make(job.place, job.hidden.text);
        if (fd >= 0 || errno != EEXIST || number == last_picture_number)
            return fd;
    }
}

void write_job(writer& w, picture_job& job)
{
    int fd = make_hidden(job);
    job.made = fd >= 0;
    if (!job.made) {
        job.written = false;
        job.why = error_text(errno);
        return;
    }
    job.written = write_png(*w.encoder, fd, &job.pixels[0][0], screen_width, job.height, job.rgb,
                            shape_at_4_3(screen_width, job.height), job.why);
    if (close(fd) != 0 && job.written) {
        job.written = false;
        job.why = error_text(errno);
    }
}

enum class outcome { named, dropped, failed };

bool name_taken(int64_t number)
{
    picture_path path;
    struct stat info;
    return own_path(path, save_folder, program.c_str(), number) && lstat(path.text, &info) == 0;
}

// The first number from `from` on that no picture had as the run began (by
// a name of any width), or 0 when there is none; from 0 none either.
int64_t first_free(int64_t from)
{
    return from == 0 ? 0 : numbers_taken->first_free(from);
}

int64_t after(int64_t number)
{
    return number == last_picture_number ? 0 : number + 1;
}

// The job's picture takes its own name, the first free one from its
// number and after the last picture's (names the folder held as the run
// began, of any width, and names taken since, by any file or link, are
// passed over), or its hidden file goes: dropped, or failed with the
// number it would have had and why.
outcome settle(picture_job& job, bool drop, int64_t& number, std::string& why)
{
    number = last_named == last_picture_number ? 0
                                               : first_free(std::max(job.number, last_named + 1));
    if (!drop && job.written) {
        picture_path path;
        for (; number != 0; number = first_free(after(number))) {
            if (own_path(path, save_folder, program.c_str(), number) &&
                give_name(job.hidden.text, path.text)) {
                partial_file_set(job.place, nullptr);
                last_named = number;
                return outcome::named;
            }
            if (errno != EEXIST)
                break;
        }
        why = number != 0 ? error_text(errno) : "every number a picture can have is taken";
    } else if (!drop) {
        why = job.why;
        while (number != 0 && name_taken(number))
            number = first_free(after(number));
    }
    if (number == 0)
        number = last_picture_number;
    if (job.made) {
        unlink(job.hidden.text);
        partial_file_set(job.place, nullptr);
    }
    return drop ? outcome::dropped : outcome::failed;
}

// Names the jobs that are done, in the order they were handed over, for
// as long as the next one is done. One writer names at a time; the others
// leave their jobs to it.
void name_in_order(std::unique_lock<std::mutex>& hold)
{
    if (naming)
        return;
    naming = true;
    while (freed < taken && done_at(freed)) {
        picture_job& job = job_at(freed);
        bool drop = failed;
        hold.unlock();
        int64_t number = 0;
        std::string why;
        outcome result = settle(job, drop, number, why);
        hold.lock();
        if (result == outcome::named)
            pictures_named.fetch_add(1, std::memory_order_relaxed);
        if (result == outcome::failed) {
            failed = true;
            failed_number = number;
            failed_why = why;
        }
        done_at(freed) = false;
        ++freed;
        job_freed.notify_all();
    }
    naming = false;
}

// The top of the writer's stack in use from its start, deeper than
// writing, naming and the system calls between ever go (12 kB, measured).
[[gnu::noinline]] void touch_stack()
{
    volatile unsigned char depth[24 * 1024];
    for (size_t at = 0; at < sizeof depth; at += 1024)
        depth[at] = 0;
}

void run_writer(writer& w)
{
    // Its memory all in use before the first picture, so that a run's
    // memory does not grow as more writers get work.
    touch_stack();
    png_encoder* encoder = png_encoder_new(screen_width, max_screen_height);
    std::unique_lock<std::mutex> hold(lock);
    w.encoder = encoder;
    ++writers_ready;
    writer_ready.notify_all();
    for (;;) {
        work_handed.wait(hold, [] { return taken < handed || ending; });
        if (taken == handed)
            return;
        uint64_t index = taken++;
        picture_job& job = job_at(index);
        // A job taken after a failure is dropped unwritten (failed stays
        // so when its turn to be named comes).
        job.made = false;
        bool drop = failed;
        hold.unlock();
        if (!drop)
            write_job(w, job);
        hold.lock();
        done_at(index) = true;
        name_in_order(hold);
    }
}

int processors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    return int(std::thread::hardware_concurrency());
}

// Signals meant for the whole process reach the drawing thread only, so
// that no file is made while the exit path removes the partial ones. A
// fault is the faulting thread's own and stays open.
void block_process_signals(sigset_t& old)
{
    sigset_t set;
    sigfillset(&set);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
        sigdelset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &old);
}

bool make_jobs(int count)
{
    try {
        jobs.reset(new picture_job[size_t(count)]);
        done.reset(new bool[size_t(count)]());
    } catch (const std::bad_alloc&) {
        return false;
    }
    job_count = count;
    for (int i = 0; i < count; ++i) {
        // Touched now, so that the run's memory is all in use from the start.
        std::memset(jobs[i].pixels, 0, sizeof jobs[i].pixels);
        std::memset(jobs[i].hidden.text, 0, sizeof jobs[i].hidden.text);
        jobs[i].place = i;
    }
    return true;
}

bool start_threads(int count, std::string& why)
{
    sigset_t old;
    block_process_signals(old);
    try {
        writers.resize(size_t(count));
        for (writer& w : writers)
            w.thread = std::thread(run_writer, std::ref(w));
    } catch (const std::system_error& e) {
        why = std::string("cannot start a writer: ") + e.what();
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    std::unique_lock<std::mutex> hold(lock);
    int running = int(std::count_if(writers.begin(), writers.end(),
                                    [](const writer& w) { return w.thread.joinable(); }));
    writer_ready.wait(hold, [running] { return writers_ready == running; });
    for (const writer& w : writers)
        if (w.thread.joinable() && !w.encoder && why.empty())
            why = "out of memory";
    return why.empty();
}

}  // namespace

bool writers_start(const std::string& folder, const char* name, const taken_numbers& numbers,
                   std::string& why)
{
    save_folder = folder;
    program = name;
    numbers_taken = &numbers;
    process_id = long(getpid());
    int count = std::max(1, std::min(processors(), most_writers));
    if (!make_jobs(std::max(2 * count, 4))) {
        why = "out of memory";
        return false;
    }
    started = true;
    if (start_threads(count, why))
        return true;
    writers_stop();
    return false;
}

bool writers_started()
{
    return started;
}

picture_job* writers_job()
{
    std::unique_lock<std::mutex> hold(lock);
    job_freed.wait(hold, [] { return failed || handed - freed < uint64_t(job_count); });
    return failed ? nullptr : &job_at(handed);
}

void writers_hand_over()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        ++handed;
    }
    work_handed.notify_one();
}

bool writers_wait(int64_t& number, std::string& why)
{
    if (!started)
        return true;
    std::unique_lock<std::mutex> hold(lock);
    job_freed.wait(hold, [] { return failed || freed == handed; });
    if (!failed)
        return true;
    number = failed_number;
    why = failed_why;
    return false;
}

void writers_stop()
{
    if (!started)
        return;
    {
        std::lock_guard<std::mutex> hold(lock);
        ending = true;
    }
    work_handed.notify_all();
    for (writer& w : writers)
        if (w.thread.joinable())
            w.thread.join();
    for (writer& w : writers)
        png_encoder_free(w.encoder);
    writers.clear();
    started = false;
}

long writers_named()
{
    return pictures_named.load(std::memory_order_relaxed);
}
