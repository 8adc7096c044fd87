#include "process.h"

#include <cstdio>
#include <cstdlib>

#include "console.h"
#include "session.h"
#include "settings.h"
#include "video_mode.h"

void end_run(int status)
{
    // A run that ends because no mode could be shown says why, for the
    // user who has no display to open a window on.
    if (status != 0 && display_refusal() && settings.display == display_kind::window) {
        console_finish();
        std::fprintf(stderr, "%s: no window could be opened (%s); PRISMO_DISPLAY=headless "
                             "draws without one\n",
                     program_name(), display_refusal());
    }
    std::exit(status);
}
