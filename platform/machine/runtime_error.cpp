#include "runtime_error.h"

#include <cstdio>
#include <ctime>

#include "exits/exits.h"
#include "host/host.h"
#include "key_wait.h"
#include "keys/keys.h"
#include "rest.h"
#include "text/text.h"
#include "video_mode.h"

void runtime_error(const char* message, const char* module, uint16_t segment, uint16_t offset)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s in module %-8.8s at address %04X:%04X", message, module,
                  segment, offset);
    console_new_line();
    console_write(line);
    console_new_line();
    if (stdin_is_terminal() && stdout_is_terminal()) {
        console_new_line();
        console_write("Hit any key to return to system");
        // Keys typed before the message was there do not answer it.
        timespec pause = {0, 500 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        take_keys_now();
        key_buffer_clear();
        wait_for_key();
        key_buffer_clear();
        console_new_line();
    }
    leave_run(0, refusal_explained());
}
