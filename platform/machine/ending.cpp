#include "ending.h"

#include "display.h"
#include "exits/exits.h"
#include "process.h"
#include "video_mode.h"

void end_run(int status)
{
    leave_run(status, status != 0 ? refusal_explained() : std::string());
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
