#include <poll.h>

#include "waiting.h"

void host_wait(const int* fds, int count, int64_t timeout_us)
{
    pollfd watched[4];
    int n = 0;
    for (int i = 0; i < count && n < 4; ++i)
        watched[n++] = {fds[i], POLLIN, 0};
    // Whole milliseconds, rounded up: a rest never ends before it is due.
    int64_t ms = timeout_us < 0 ? -1 : (timeout_us + 999) / 1000;
    poll(watched, nfds_t(n), ms > 1000000 ? 1000000 : int(ms));
}

void host_give_turn() {}
