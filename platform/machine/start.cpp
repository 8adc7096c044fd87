#include "start.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>

#include "command_line.h"
#include "text/console.h"
#include "displays/display_table.h"
#include "displays/display_device.h"
#include "exits/emergency.h"
#include "saving/figure_saver.h"
#include "keys/key_buffer.h"
#include "keys/key_sources.h"
#include "host/program_name.h"
#include "displays/window/screensaver_window.h"
#include "settings.h"
#include "exits/signals.h"
#include "host/tty.h"

static bool started = false;
static int argument_count = 0;
static const char* const* arguments = nullptr;

void keep_command_line(int count, const char* const* given)
{
    argument_count = count;
    arguments = given;
}

static const char* environment(const char* name)
{
    return std::getenv(name);
}

static void stop_usage(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program_name(), why.c_str());
    std::exit(2);
}

// Whatever way the run ends normally, every finished figure is saved
// first, then the display and terminal go back. A picture that could not
// be saved ends the run with status 1 and its one line, as failing at once
// would have (exit cannot be called again from here).
static void at_exit()
{
    std::string unsaved = saver_stop();
    display().shutdown();
    console_finish();
    emergency_cleanup();
    if (!unsaved.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_name(), unsaved.c_str());
        std::fflush(nullptr);
        _exit(1);
    }
}

static const display_device& device_for(display_place place)
{
    switch (place) {
    case display_place::window: return window_display;
    case display_place::terminal: return terminal_display;
    case display_place::headless: return headless_display;
    case display_place::none: break;
    }
    return no_display;
}

bool fall_back_display()
{
    if (settings.display != display_kind::automatic || &display() != &window_display ||
        !stdout_is_terminal())
        return false;
    display().shutdown();
    use_display(terminal_display);
    return true;
}

// A hack of a screensaver: nobody is at the keyboard (the screensaver holds
// it) and no one reads the text screen, so the title is passed at once
// with a key of its own, and the terminal, if the screensaver was started
// from one, is left to whoever types there.
static void start_as_screensaver()
{
    console_hide();
    ignore_standard_input();
    screensaver_window_prepare();
    key_buffer_push(pc_key{' ', 0});
}

// Started with no terminal (from a desktop's launcher or file manager):
// the window shows the text screen too, and the keys come from it.
static void show_text_without_terminal()
{
    if (&display() != &window_display || stdin_is_terminal() || stdout_is_terminal() ||
        settings.screensaver_window)
        return;
    std::string why;
    if (!display().show_text(why)) {
        std::fprintf(stderr, "%s: no terminal, and no window for the text screen: %s\n",
                     program_name(), why.c_str());
        std::exit(1);
    }
}

void ensure_session()
{
    if (started)
        return;
    started = true;
    emergency_keep_stderr();
    std::string why;
    if (!parse_settings(environment, environ, settings, why))
        stop_usage(why);
    if (!parse_screensaver_arguments(argument_count, arguments, settings, why))
        stop_usage(why);
    if (!settings.save_dir.empty() && !saver_prepare(settings.save_dir, why))
        stop_usage("PRISMO_SAVE=" + quoted_value(settings.save_dir.c_str()) + " is not usable: " + why);
    use_display(device_for(choose_display(settings.display, this_situation())));
    if (settings.screensaver_window)
        start_as_screensaver();
    else
        tty_start();
    signals_install();
    std::atexit(at_exit);
    show_text_without_terminal();
}
