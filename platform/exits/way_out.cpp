#include "process.h"

#include <cstdlib>

#include "display.h"
#include "machine/quit.h"
#include "machine/video_mode.h"

void end_run(int status)
{
    if (status != 0)
        explain_refusal();
    std::exit(status);
}

void quit_run()
{
    restore_video_mode();
    std::exit(0);
}
