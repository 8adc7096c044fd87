#include "way_out.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "displays/displays.h"
#include "emergency.h"
#include "host/host.h"
#include "saving/saving.h"
#include "signals.h"
#include "text/text.h"

static bool armed = false;
static bool done = false;

static void say(const std::string& words)
{
    std::fprintf(stderr, "%s: %s\n", program_name(), words.c_str());
    std::fflush(nullptr);
}

// The shut-down steps, in their order. True when a picture could not be
// saved and was told here.
static bool shut_down(const std::string& words)
{
    done = true;
    // Nothing is shown any more: the progress line goes before any words
    // (which may scroll the screen), and the display hands back what it
    // took (the window closes, the terminal's main screen comes back).
    gallery_progress_erase();
    display().shutdown();
    // The last words below the text screen, on a line of their own, after
    // what the user should know of how the run went.
    console_finish();
    say_remarks();
    if (!words.empty())
        say(words);
    // Every finished figure is on the disk before the run ends.
    std::string unsaved = saver_stop();
    if (!unsaved.empty())
        say(unsaved);
    // The terminal's modes back, no half-written picture left.
    emergency_cleanup();
    return !unsaved.empty();
}

// An exit from somewhere else (a library's) still puts everything back.
static void at_exit()
{
    if (done)
        return;
    if (shut_down(std::string()))
        _exit(1);  // the status exit was given can no longer be changed otherwise
}

void way_out_arm()
{
    armed = true;
    signals_install();
    std::atexit(at_exit);
}

void leave_run(int status, const std::string& words)
{
    if (!armed) {
        if (!words.empty())
            say(words);
    } else if (!done && shut_down(words)) {
        status = 1;
    }
    std::exit(status);
}
