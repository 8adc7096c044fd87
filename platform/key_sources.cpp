#include "key_sources.h"

#include <cerrno>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "key_buffer.h"
#include "pacing.h"
#include "session.h"
#include "term_decoder.h"
#include "terminal.h"
#include "window.h"

static term_decoder decoder;
static bool input_ended = false;
static bool zero_pending = false;  // plain input: 0 read, scan code next
static int64_t last_pump_ms = -1000;

static int64_t now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

static void push(pc_key key)
{
    key_buffer_push(key);
}

static bool readable(int timeout_ms)
{
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    int n = poll(&fd, 1, timeout_ms);
    if (n > 0 && (fd.revents & POLLNVAL)) {
        input_ended = true;  // no standard input at all
        return false;
    }
    return n > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR));
}

// A terminal's keys arrive in bursts; they are taken as they come, and
// dropped when the buffer is full, as on a PC.
static void read_terminal()
{
    unsigned char bytes[256];
    ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) {
        if (n == 0 || (errno != EINTR && errno != EAGAIN))
            input_ended = true;
        return;
    }
    int64_t now = now_ms();
    for (ssize_t i = 0; i < n; ++i)
        decoder_feed(decoder, bytes[i], now, push);
}

// Plain input is taken only while there is room, so none of it is lost.
static void read_plain()
{
    while (!input_ended && !key_buffer_full()) {
        unsigned char byte;
        if (!readable(0))
            return;
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n <= 0) {
            if (n == 0 || errno != EINTR)
                input_ended = true;
            return;
        }
        if (zero_pending) {
            zero_pending = false;
            key_buffer_push(pc_key{0, byte});
        } else if (byte == 0) {
            zero_pending = true;
        } else {
            key_buffer_push(pc_key{byte, 0});
        }
    }
}

// At most once a millisecond: key checks come far more often while drawing.
void pump_keys()
{
    int64_t now = now_ms();
    if (now == last_pump_ms)
        return;
    last_pump_ms = now;
    if (!input_ended) {
        if (!stdin_is_terminal())
            read_plain();
        else if (readable(0))
            read_terminal();
    }
    decoder_tick(decoder, now, push);
    window_pump();
}

// Plain input that cannot be taken (the buffer is full) is not waited on,
// or the wait would end at once again and again.
static bool input_waitable()
{
    return !input_ended && (stdin_is_terminal() || !key_buffer_full());
}

void rest_taking_keys(int64_t duration_us)
{
    if (duration_us <= 0)
        return;
    timespec t = {time_t(duration_us / 1000000), long(duration_us % 1000000) * 1000};
    if (!input_waitable()) {
        nanosleep(&t, nullptr);
        return;
    }
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (ppoll(&fd, 1, &t, nullptr) > 0) {
        last_pump_ms = -1;
        pump_keys();
    }
}

void wait_for_key(int timeout_ms)
{
    int64_t give_up = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
    for (;;) {
        last_pump_ms = -1;
        pump_keys();
        if (!key_buffer_empty())
            break;
        pacing_idle();
        if (input_ended && !window_is_open())
            quit_run();
        int64_t now = now_ms();
        if (give_up >= 0 && now >= give_up)
            return;
        int64_t until = give_up;
        int64_t deadline = decoder_deadline(decoder);
        if (deadline >= 0 && (until < 0 || deadline < until))
            until = deadline;
        // The window's events are looked at every 10 ms.
        if (window_is_open() && (until < 0 || until > now + 10))
            until = now + 10;
        int timeout = until < 0 ? -1 : int(until > now ? until - now : 0);
        if (input_ended)
            poll(nullptr, 0, timeout);
        else
            readable(timeout);
    }
    pacing_restart();
}

void wait_for_key()
{
    wait_for_key(-1);
}
