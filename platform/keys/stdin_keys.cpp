#include "stdin_keys.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "host/host.h"
#include "key_buffer.h"
#include "key_delivery.h"
#include "term_decoder.h"

static term_decoder decoder;
static bool ended = false;
static bool zero_pending = false;  // plain input: 0 read, scan code next

static bool readable()
{
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    int n = poll(&fd, 1, 0);
    if (n > 0 && (fd.revents & POLLNVAL)) {
        ended = true;  // no standard input at all
        return false;
    }
    return n > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR));
}

// A terminal's keys arrive in bursts; they are taken as they come, and
// dropped when the buffer is full, as on a PC.
static long read_terminal(uint8_t* bytes, unsigned long room)
{
    if (size_t kept = tty_take_typed(bytes, room))
        return long(kept);  // typed while the terminal was asked something
    if (!readable())
        return ended ? -1 : 0;
    ssize_t n = read(STDIN_FILENO, bytes, room);
    if (n > 0)
        return n;
    if (n == 0 || (errno != EINTR && errno != EAGAIN))
        return -1;
    return 0;
}

// Plain input is taken only while there is room, so none of it is lost.
static void read_plain()
{
    while (!ended && !key_buffer_full()) {
        unsigned char byte;
        if (!readable())
            return;
        ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n <= 0) {
            if (n == 0 || errno != EINTR)
                ended = true;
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

void read_standard_input()
{
    int64_t now_ms = monotonic_us() / 1000;
    if (!ended && !stdin_is_terminal())
        read_plain();
    else if (!ended && !decoder_take_waiting(decoder, now_ms, read_terminal, deliver_key))
        ended = true;
    // Nothing more comes: what is held is settled by time alone.
    if (ended)
        decoder_tick(decoder, now_ms, deliver_key);
}

void ignore_standard_input()
{
    ended = true;
}

bool input_ended()
{
    return ended;
}

bool standard_input_awaited()
{
    return !ended && (stdin_is_terminal() || !key_buffer_full());
}

int64_t keys_due_us()
{
    int64_t deadline_ms = decoder_deadline(decoder);
    return deadline_ms < 0 ? -1 : deadline_ms * 1000;
}
