// The virtual PC's hardware, chosen by PRISMO_* environment variables.
#pragma once
#include <cstdint>
#include <string>

#include "displays/displays.h"

enum class adapter_kind { vga, ega, none };

struct platform_settings {
    adapter_kind adapter = adapter_kind::vga;
    // The display asked for, from the display table; nullptr for auto: a
    // window where a desktop or a bare console can show one, else the
    // terminal when standard output is one, else no display at all.
    const display_entry* display = nullptr;
    terminal_drawing drawing = terminal_drawing::best;
    int64_t speed = 0;  // pixels per second; 0 draws as fast as the host can
    bool clock_fixed = false;
    int32_t clock_hundredths = 0;  // time of day when fixed
    std::string save_dir;          // empty: figures are not saved
    int64_t figures = 0;           // 0: no limit
    // A screensaver's window to draw in (XSCREENSAVER_WINDOW), 0 for none:
    // the display is then that window, whatever PRISMO_DISPLAY says.
    uint32_t screensaver_window = 0;
};

// A period machine's drawing speed, at which an average figure stays on
// screen for about two seconds: the default wherever someone watches.
constexpr int64_t default_window_speed = 250000;

using setting_lookup = const char* (*)(const char* name);

// Reads every setting through lookup; on a bad value gives false and one
// line naming the setting and what it accepts. environment is the list of
// NAME=VALUE texts (as environ, ending in nullptr, or nullptr for none): a
// PRISMO_ name in it that is no setting (a misspelling) is refused too,
// naming the settings there are.
bool parse_settings(setting_lookup lookup, const char* const* environment, platform_settings& out,
                    std::string& error);

// Each setting on a line of its own, its name and what it takes, as
// --help lists them.
std::string settings_usage();

// A screensaver runs its hacks with their options on the command line: in
// a screensaver's window (settings.screensaver_window set) the arguments
// after the program's name may be "-speed N" (N as PRISMO_SPEED takes it,
// and in its place) or "-speed-step K" (the K-th of the machine's speed
// steps, as the settings dialog's slider gives it), "--window-id ID" (the
// settings dialog's preview window, in place of XSCREENSAVER_WINDOW), each
// at most once, and the options xscreensaver gives any hack, taken and
// left unused: -root, -window, -mono, -install, -fps, -visual V, -delay N;
// each with one hyphen or two. Anything else gives false and one line
// saying what is accepted. Elsewhere the command line is not looked at.
bool parse_screensaver_arguments(int count, const char* const* arguments, platform_settings& out,
                                 std::string& error);

// The settings in force, read when the platform starts.
extern platform_settings settings;
