// The graphics screen drawn in the terminal itself (over SSH, on a server,
// in a container): on the alternate screen, so that leaving the mode
// brings the text screen back as it was. Keys come from the terminal as in
// text mode.
#include <string>

#include "displays/display_device.h"
#include "displays/display_nothing.h"
#include "host/host.h"
#include "keys/keys.h"
#include "screen/screen.h"
#include "terminal_picture.h"
#include "terminal_query.h"

extern "C" char** environ;

static bool opened = false;
static std::string frame;  // kept, so that frames do not allocate
static tty_extent last_size = {0, 0, 0, 0};
static int drawn_at_count = 0;      // the terminal's redraw count when last drawn whole
static bool heavy_frames = false;   // every frame a whole image
static int64_t note_until_us = -1;  // the terminal's title is a note's until then
constexpr int64_t note_us = 2000000;

static terminal_drawing drawing = terminal_drawing::best;

static void (*lost)(const char* why) = nullptr;

static void start(const display_options& options)
{
    drawing = options.drawing;
    lost = options.lost;
}

// The terminal went away under the run (a write found it hung up, or its
// keys ended): the run ends as when a window's desktop goes.
static void check_terminal()
{
    if (!lost || !stdout_is_terminal())
        return;
    if (tty_gone())
        lost("the terminal went away (it hung up)");
    if (stdin_is_terminal() && input_ended())
        lost("the terminal went away (its keys ended)");
}

static bool open(int16_t, std::string& why)
{
    if (!stdout_is_terminal()) {
        why = "standard output is not a terminal";
        return false;
    }
    if (const char* cannot = tty_unaddressable()) {
        why = std::string("the terminal cannot place its cursor: ") + cannot;
        return false;
    }
    terminal_kind kind = detect_terminal(drawing, environ);
    // The terminal's own word on sixels, where the setting leaves the
    // choice to it.
    const terminal_answers& told = ask_terminal();
    if (drawing == terminal_drawing::best && told.sixel && kind.picture == picture_kind::symbols)
        kind.picture = picture_kind::sixel;
    kind.sixel_w = told.sixel_w;
    kind.sixel_h = told.sixel_h;
    terminal_picture_setup(kind);
    // Whole images each frame (kitty's, or sixels by the row) are heavy:
    // fewer of them, so a picture over SSH stays well under a megabyte a
    // second.
    heavy_frames = kind.picture == picture_kind::kitty ||
                   (kind.picture == picture_kind::sixel && !kind.image_layers);
    // Only the cells over the screen's changed tiles are worked out anew.
    tiles_wanted(true);
    tty_enter_alternate();
    last_size = tty_measure();
    drawn_at_count = tty_redraw_count();
    opened = true;
    return true;
}

// The text screen comes back in the terminal's own colours: leaving the
// alternate screen puts the Linux console's back.
static void close()
{
    if (!opened)
        return;
    opened = false;
    tiles_wanted(false);
    tty_leave_alternate();
}

static bool is_open()
{
    return opened;
}

// Each frame goes out in one write, and only what changed since the last;
// a terminal slower than the frames holds the write back, so frames never
// pile up in it.
static void present()
{
    if (!opened)
        return;
    tty_extent size = tty_measure();
    if (size.cols != last_size.cols || size.rows != last_size.rows || size.px_w != last_size.px_w ||
        size.px_h != last_size.px_h) {
        terminal_picture_redraw_all();
        tty_write("\x1b[2J");
        last_size = size;
    }
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    static tile_map changed;  // large: not on the stack
    tiles_take(changed);
    terminal_picture_render(&screen.pixels[0][0], screen.height, rgb,
                            terminal_size{size.cols, size.rows, size.px_w, size.px_h}, &changed,
                            frame);
    if (!frame.empty()) {
        // The console's own colours are put back however the run ends,
        // even should it end in the middle of this write.
        if (terminal_picture_sets_colours())
            tty_console_colours_taken();
        tty_write(frame.data(), frame.size());
    }
    check_terminal();
}

// A note in the terminal's title (OSC 2), the title it had kept on the
// terminal's stack of titles to come back when the note is done.
static void note(const char* text)
{
    if (!stdout_is_terminal() || tty_unaddressable())
        return;
    if (note_until_us < 0)
        tty_write("\x1b[22;2t");
    tty_write("\x1b]2;");
    tty_write(text);
    tty_write("\x1b\\");
    note_until_us = monotonic_us() + note_us;
}

static void end_note()
{
    if (note_until_us < 0)
        return;
    note_until_us = -1;
    tty_write("\x1b[23;2t");
}

// A resize, or the terminal given back after Ctrl-Z: the picture is drawn
// anew, fitted to the terminal as it is now.
static bool pump()
{
    check_terminal();
    if (note_until_us >= 0 && monotonic_us() >= note_until_us)
        end_note();
    if (opened && tty_redraw_count() != drawn_at_count) {
        drawn_at_count = tty_redraw_count();
        tty_enter_alternate();
        tty_write("\x1b[2J");
        terminal_picture_redraw_all();
        present();
    }
    return false;
}

static int64_t events_every_us()
{
    return -1;
}

// About 20 frames a second of block symbols or layered sixels: enough to
// watch, modest over SSH; 5 of whole images.
static int64_t frame_us()
{
    return heavy_frames ? 200000 : 50000;
}

static void shutdown()
{
    end_note();
    close();
}

extern const display_device terminal_display;
const display_device terminal_display = {
    .name = "terminal",
    .start = start,
    .show_text = nullptr,
    .open = open,
    .close = close,
    .is_open = is_open,
    .present = present,
    .pump = pump,
    .events_every_us = events_every_us,
    .frame_us = frame_us,
    .shutdown = shutdown,
    .note = note,
    .toggle_full_screen = display_does_nothing,
    .offer_file = nullptr,
    .gallery_line = false,
};
