#include "terminal_query.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "host/host.h"

namespace {

// Long enough for a terminal over a network to answer; a terminal that
// never answers costs it once.
constexpr int64_t answer_wait_us = 300000;

// The parameters of "ESC [ ? p1 ; p2 ... final" at bytes[at], up to 16.
struct answer {
    int length;  // 0: not such an answer; -1: not complete yet
    char final;
    int values[16];
    int count;
};

answer answer_at(const char* bytes, int count, int at)
{
    answer a{0, 0, {}, 0};
    if (bytes[at] != '\033')
        return a;
    if (at + 1 >= count || at + 2 >= count) {
        a.length = at + 1 < count && bytes[at + 1] != '[' ? 0 : -1;
        return a;
    }
    if (bytes[at + 1] != '[' || bytes[at + 2] != '?')
        return a;
    int value = 0;
    bool digits = false;
    for (int i = at + 3; i < count; ++i) {
        char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (value < 100000)
                value = value * 10 + (c - '0');
            digits = true;
        } else if (c == ';' || (c >= 0x40 && c <= 0x7E)) {
            if (a.count < 16 && (digits || c == ';'))
                a.values[a.count++] = value;
            value = 0;
            digits = false;
            if (c != ';') {
                a.final = c;
                a.length = i + 1 - at;
                return a;
            }
        } else {
            return a;  // no answer of ours
        }
    }
    a.length = -1;
    return a;
}

terminal_answers answers{false, false, 0, 0};
bool asked = false;

}  // namespace

bool read_answers(const char* bytes, int count, terminal_answers& found, char* rest,
                  int& rest_count)
{
    bool done = false;
    for (int at = 0; at < count;) {
        answer a = answer_at(bytes, count, at);
        if (a.length < 0) {
            // Cut off: kept whole for the next read, unless nothing more comes.
            std::memcpy(rest + rest_count, bytes + at, size_t(count - at));
            rest_count += count - at;
            return done;
        }
        if (a.length == 0) {
            rest[rest_count++] = bytes[at++];
            continue;
        }
        if (a.final == 'c') {
            found.answered = true;
            for (int i = 1; i < a.count; ++i)
                found.sixel = found.sixel || a.values[i] == 4;
            done = true;
        } else if (a.final == 'S' && a.count >= 4 && a.values[0] == 2 && a.values[1] == 0) {
            found.sixel_w = a.values[2];
            found.sixel_h = a.values[3];
        }
        at += a.length;
    }
    return done;
}

const terminal_answers& ask_terminal()
{
    if (asked)
        return answers;
    asked = true;
    if (!stdin_is_terminal() || !tty_taken())
        return answers;
    // The largest sixel image first, then the device attributes, which
    // every terminal answers, so that their answer ends the wait.
    tty_write("\033[?2;1;0S\033[c");
    char held[512];
    int held_count = 0;
    int64_t until = monotonic_us() + answer_wait_us;
    bool done = false;
    while (!done) {
        int64_t left = until - monotonic_us();
        if (left <= 0)
            break;
        pollfd fd = {STDIN_FILENO, POLLIN, 0};
        int n = poll(&fd, 1, int(left / 1000) + 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !(fd.revents & POLLIN))
            break;
        char bytes[256];
        ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0)
            break;
        // What was held from the last read goes first.
        char all[sizeof held + sizeof bytes];
        std::memcpy(all, held, size_t(held_count));
        std::memcpy(all + held_count, bytes, size_t(got));
        int count = held_count + int(got);
        char rest[sizeof all];
        int rest_count = 0;
        done = read_answers(all, count, answers, rest, rest_count);
        // Keys pass on; a cut-off answer waits for its end.
        int keys = rest_count;
        if (!done && rest_count > 0) {
            answer a{0, 0, {}, 0};
            for (int at = 0; at < rest_count; ++at)
                if (rest[at] == '\033' && (a = answer_at(rest, rest_count, at)).length < 0) {
                    keys = at;
                    break;
                }
        }
        tty_keep_typed(rest, size_t(keys));
        held_count = rest_count - keys < int(sizeof held) ? rest_count - keys : 0;
        std::memcpy(held, rest + keys, size_t(held_count));
    }
    tty_keep_typed(held, size_t(held_count));
    return answers;
}
