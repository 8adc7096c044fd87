#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "console.h"
#include "display_device.h"
#include "emergency.h"
#include "figure_saver.h"
#include "program_name.h"
#include "settings.h"
#include "signals.h"
#include "terminal.h"

static bool started = false;

static const char* environment(const char* name)
{
    return std::getenv(name);
}

static void stop_usage(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program_name(), why.c_str());
    std::exit(2);
}

// Whatever way the run ends normally, the display and terminal go back.
static void at_exit()
{
    display().shutdown();
    console_finish();
    emergency_cleanup();
}

void ensure_session()
{
    if (started)
        return;
    started = true;
    std::string why;
    if (!parse_settings(environment, environ, settings, why))
        stop_usage(why);
    if (!settings.save_dir.empty() && !saver_prepare(settings.save_dir, why))
        stop_usage("PRISMO_SAVE=" + quoted_value(settings.save_dir.c_str()) + " is not usable: " + why);
    use_display(settings.display == display_kind::window ? window_display : headless_display);
    terminal_start();
    signals_install();
    std::atexit(at_exit);
}
