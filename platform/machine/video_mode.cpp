#include "video_mode.h"

#include <cstring>
#include <string>

#include "display.h"
#include "displays/displays.h"
#include "exits/exits.h"
#include "pacing.h"
#include "saving/saving.h"
#include "screen/screen.h"
#include "settings.h"
#include "start.h"
#include "text/text.h"

static bool graphics = false;
static std::string refusal;  // why a display could not be opened

bool in_graphics_mode()
{
    return graphics;
}

static bool adapter_has(int16_t mode)
{
    switch (settings.adapter) {
    case adapter_kind::vga: return mode == mode_vga_640x480 || mode == mode_ega_640x350;
    case adapter_kind::ega: return mode == mode_ega_640x350;
    case adapter_kind::none: return false;
    }
    return false;
}

std::string refusal_explained()
{
    if (refusal.empty())
        return refusal;
    return "no display could be opened (" + refusal +
           "); PRISMO_DISPLAY=headless draws without one";
}

int16_t set_video_mode(int16_t mode)
{
    if (!adapter_has(mode))
        return 0;
    int16_t height = mode == mode_vga_640x480 ? 480 : 350;
    if (graphics)
        restore_video_mode();
    screen.height = height;
    screen.ega_colours = mode == mode_ega_640x350;
    std::memset(screen.pixels, 0, sizeof screen.pixels);
    // A mode switch loads the adapter's default palette; the programs load
    // their own before drawing, so black is as good as any.
    std::memset(screen.palette, 0, sizeof screen.palette);
    if (!display().open(height, refusal) &&
        !(fall_back_display(refusal) && display().open(height, refusal)))
        return 0;
    refusal.clear();
    graphics = true;
    pacing_restart();
    return 1;
}

// The figure on screen is finished as the mode is left. Reaching the
// figure limit here changes nothing: the program ends next, or its next
// figure finds the limit reached.
void restore_video_mode()
{
    if (graphics) {
        figure_outcome outcome = figure_finished();
        display().close();
        graphics = false;
        if (outcome == figure_outcome::cannot_save)
            leave_run(1, saver_failure());
    }
    // The clear below takes the progress line too; erased first all the
    // same, so that it is known to be gone.
    gallery_progress_erase();
    console_clear();
}

void set_cursor(int16_t row, int16_t column)
{
    if (!graphics)
        console_set_cursor(row, column);
}
