#include "start.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "command_line.h"
#include "displays/displays.h"
#include "exits/exits.h"
#include "host/host.h"
#include "keys/keys.h"
#include "saving/saving.h"
#include "settings.h"
#include "text/text.h"
#include "version.h"

static const display_entry* chosen = nullptr;
static display_situation situation;
static bool text_shown = false;  // the display shows the text screen

bool display_shows_text()
{
    return text_shown;
}

static const char* environment(const char* name)
{
    return std::getenv(name);
}

[[noreturn]] static void stop_usage(const std::string& why)
{
    leave_run(2, why);
}

static void use(const display_entry* entry)
{
    chosen = entry;
    use_display(*entry->device);
    entry->device->start({settings.drawing, settings.screensaver_window, display_lost});
}

bool fall_back_display(const std::string& why)
{
    const display_entry* next = settings.display ? nullptr : next_display(chosen, situation);
    if (!next)
        return false;
    remark_at_end("the " + std::string(chosen->name) + " could not open (" + why + "); the " +
                  next->name + " display took its place");
    display().shutdown();
    text_shown = false;
    use(next);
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
    key_buffer_push(pc_key{' ', 0});
}

// Started with no terminal (from a desktop's launcher or file manager):
// the display shows the text screen too, where it can, and the keys come
// from it. The window is then the text screen's place: standard output (a
// file, the desktop's journal) gets none of it.
static void show_text_without_terminal()
{
    if (!display().show_text || stdin_is_terminal() || stdout_is_terminal() ||
        settings.screensaver_window)
        return;
    std::string why;
    if (!display().show_text(why))
        leave_run(1, "no terminal, and no window for the text screen: " + why);
    console_hide();
    text_shown = true;
}

// --help and --version, answered as Linux programs answer them, on
// standard output and with nothing else done: no window, the terminal
// untouched, the settings not read. Every other argument is a
// screensaver's, or not looked at.
[[noreturn]] static void answer(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: cannot write the answer: %s\n", program_name(),
                     std::strerror(errno));
        std::exit(1);
    }
    std::exit(0);
}

static void answer_questions(int count, const char* const* arguments)
{
    const std::string name = program_name();
    for (int i = 1; i < count; ++i) {
        if (!std::strcmp(arguments[i], "--help"))
            answer("Usage: " + name +
                   " [--help | --version]\n"
                   "Line art from the DOS era: a title with a key guide, then figures of\n"
                   "lines mirrored eight ways, drawn without end on a small virtual PC.\n"
                   "It takes no command line but these two and a screensaver's options;\n"
                   "the PC is set up in the environment:\n" +
                   settings_usage() + "See " + name +
                   "(6) for the keys, the window, the screensaver and the settings.\n");
        if (!std::strcmp(arguments[i], "--version"))
            answer(name + " " PRISMO_VERSION "\n");
    }
}

// Started with standard input, output or error closed, the next file
// opened (a picture's partial file, the X connection) would take that
// number, and a line written for the terminal would land inside it: each
// closed one is held by /dev/null first.
static void fill_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void keep_command_line(int count, const char* const* arguments)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    fill_standard_descriptors();
    answer_questions(count, arguments);
    emergency_keep_stderr();
    std::string why;
    if (!parse_settings(environment, environ, settings, why))
        stop_usage(why);
    if (!parse_screensaver_arguments(count, arguments, settings, why))
        stop_usage(why);
    if (!saver_start(settings.save_dir, settings.figures, why))
        stop_usage("PRISMO_SAVE=" + quoted_value(settings.save_dir.c_str()) +
                   " is not usable: " + why);
    situation = this_situation();
    use(choose_display(settings.display, situation));
    if (settings.screensaver_window)
        start_as_screensaver();
    else
        tty_start();
    gallery_progress_start(settings.save_dir, settings.figures, display().gallery_line);
    way_out_arm();
    show_text_without_terminal();
}
