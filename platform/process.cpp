#include "process.h"

#include <cstdlib>

#include "video_mode.h"

void end_run(int status)
{
    if (status != 0)
        explain_refusal();
    std::exit(status);
}
