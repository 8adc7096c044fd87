#include "failure.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/console.h"
#include "displays/display_device.h"
#include "saving/gallery_progress.h"
#include "host/program_name.h"

void fail_run(const char* why)
{
    std::string message = why;  // the caller's text may live in what is torn down
    display().close();
    gallery_progress_erase();  // before the reason, which may scroll the screen
    console_finish();
    std::fprintf(stderr, "%s: %s\n", program_name(), message.c_str());
    std::exit(1);
}
