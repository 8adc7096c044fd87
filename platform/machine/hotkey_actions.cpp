// The machine's hotkeys carried out: the adapter's speed, a screenshot, the
// window's full screen, the break key. Each tells what it did on the
// display for a moment (the window's title).
#include "hotkey_actions.h"

#include <csignal>
#include <string>

#include "displays/displays.h"
#include "host/host.h"
#include "pacing.h"
#include "screenshot.h"
#include "settings.h"
#include "speed_steps.h"

static void tell(const std::string& what)
{
    std::string text = std::string(program_name()) + " \xe2\x80\x94 " + what;
    display().note(text.c_str());
}

// The new speed counts from now: no burst to catch up, no stall.
static void change_speed(int64_t speed)
{
    settings.speed = speed;
    pacing_restart();
    tell(speed_text(speed));
}

static void screenshot()
{
    std::string path, why;
    if (take_screenshot(path, why))
        tell("shot saved to " + path);
    else
        tell("no shot: " + why);
}

void run_hotkey(hotkey key)
{
    switch (key) {
    case hotkey::none: return;
    case hotkey::slower: change_speed(speed_step_down(settings.speed)); return;
    case hotkey::faster: change_speed(speed_step_up(settings.speed)); return;
    case hotkey::screenshot: screenshot(); return;
    case hotkey::full_screen: display().toggle_full_screen(); return;
    case hotkey::break_run:
        std::raise(SIGINT);  // as Ctrl+C in the terminal
        return;
    }
}
