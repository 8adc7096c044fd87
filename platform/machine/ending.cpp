/*
 * Ends the run by routes that all finish in leave_run. end_on_words may first hold the text screen
 * until it is answered, and quit_run restores the video mode before it leaves.
 */
#include "ending.h"

#include "display.h"
#include "exits/exits.h"
#include "host/host.h"
#include "keys/keys.h"
#include "process.h"
#include "rest.h"
#include "start.h"
#include "text/text.h"
#include "video_mode.h"

// Until a key or the window's close. Keys typed before the words were
// there do not answer them.
static void wait_for_answer()
{
    rest_until(monotonic_us() + 500 * 1000, false);
    take_keys_now();
    // Keys that came during the half second have just been taken in; clearing them leaves only a
    // later key to end the unlimited rest.
    key_buffer_clear();
    rest_until(-1, true);
    key_buffer_clear();
}

void end_on_words(int status, const std::string& words, const char* prompt)
{
    bool terminal = stdin_is_terminal() && stdout_is_terminal();
    bool window = display_shows_text() && !close_requested();
    if (window || (prompt && terminal)) {
        if (prompt) {
            console_new_line();
            console_write(prompt);
        }
        wait_for_answer();
        if (prompt)
            console_new_line();
    }
    leave_run(status, words);
}

void end_run(int status)
{
    if (status != 0)
        end_on_words(status, refusal_explained(), nullptr);
    leave_run(status, std::string());
}

void quit_run()
{
    restore_video_mode();
    leave_run(0, std::string());
}

void fail_run(const std::string& why)
{
    leave_run(1, why);
}
