// The graphics screen in a real window (SDL2), shown at its monitor shape,
// 4:3, scaled sharply; where there is no terminal, the text screen too, in
// the VGA's font, 9 pixels a character as the VGA drew it. Keys typed into
// it go to the keyboard buffer.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "displays/display_device.h"
#include "displays/display_wake.h"
#include "held_keys.h"
#include "host/host.h"
#include "screen/screen.h"
#include "screensaver_window.h"
#include "text/text.h"
#include "wayland_probe.h"
#include "wayland_watch.h"
#include "window_frame.h"
#include "window_keys.h"
#include "window_output.h"
#include "window_size.h"
#include "x11_guard.h"

static SDL_Window* window = nullptr;
static bool video_ready = false;
static int64_t frame_period_us = 1000000 / 60;
static bool graphics = false;
static bool text_home = false;  // the window shows the text screen as well
static bool visible = false;    // neither hidden nor minimised
static uint32_t text_pixels[text_pixels_high * text_pixels_wide];
static uint64_t text_shown_at = ~uint64_t(0);    // the console's change count when last shown
static void (*lost)(const char* why) = nullptr;  // the way out when the desktop goes

// SDL and the libraries under it report their probing on standard error
// (no Wayland socket, XDG_RUNTIME_DIR unset): never over the text screen.
class quiet_stderr {
public:
    quiet_stderr() : saved(dup(STDERR_FILENO))
    {
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~quiet_stderr()
    {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;

private:
    int saved;
};

// The user named SDL's video driver (SDL_VIDEODRIVER).
static bool asked_driver()
{
    const char* named = std::getenv("SDL_VIDEODRIVER");
    return named && *named;
}

static const char* named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// Why the Wayland compositor was passed over (it lacks what SDL needs),
// for this start.
static std::string wayland_passed_over;

// The socket of SDL's Wayland connection, made here and handed to SDL so
// that it can be watched (wayland_watch.h); -1 off Wayland.
static int wayland_socket = -1;

// What SDL looked for in turn and did not reach, as the user named it: the
// desktop in DISPLAY (X11) and WAYLAND_DISPLAY, else a console's graphics
// device (KMS/DRM).
static std::string nothing_reached()
{
    const char* x = named("DISPLAY");
    const char* wayland = named("WAYLAND_DISPLAY");
    std::string missed;
    if (x)
        missed = "no X server answers at DISPLAY=" + quoted_value(x);
    if (!wayland_passed_over.empty())
        missed += (missed.empty() ? "" : ", ") + wayland_passed_over;
    else if (wayland)
        missed += (missed.empty() ? "" : ", ") +
                  ("no Wayland compositor answers at WAYLAND_DISPLAY=" + quoted_value(wayland));
    if (missed.empty())
        missed = "no desktop named (DISPLAY, WAYLAND_DISPLAY) and no console graphics device "
                 "(/dev/dri) to use";
    return missed;
}

// SDL may come to its Wayland driver: asked for it, or asked for none
// (SDL 2 tries X11 first, and Wayland where no X server answers).
static bool wayland_may_be_tried()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && *asked ? !std::strcmp(asked, "wayland") : true;
}

// SDL's Wayland driver is kept from a compositor it cannot work with: the
// window goes through X (XWayland) where DISPLAY names a server, for this
// start, and says so at the end; else it cannot open, and why says so.
static bool keep_off_unfit_wayland(std::string& why)
{
    wayland_passed_over.clear();
    if (!wayland_may_be_tried())
        return true;
    wayland_fitness fitness = wayland_probe(wayland_passed_over);
    if (fitness == wayland_fitness::fit)
        wayland_socket = wayland_hand_over();
    if (fitness != wayland_fitness::unfit)
        return true;
    const char* x = named("DISPLAY");
    if (asked_driver() || !x) {
        why = wayland_passed_over;
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    remark_at_end(wayland_passed_over +
                  "; the window is shown through X at DISPLAY=" + quoted_value(x));
    return true;
}

// The desktop's name for the window (Wayland's app id, X11's WM_CLASS) is
// the program's, as its desktop entry's StartupWMClass says, whatever the
// file is called; SDL 2.26 reads it from the environment only.
static void name_the_window_class()
{
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", program_name(), 0);
    setenv("SDL_VIDEO_X11_WMCLASS", program_name(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, program_name());
}

static bool init_video(std::string& why)
{
    if (video_ready)
        return true;
    // The X11 screensaver stays on; a line-art show is one itself.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    name_the_window_class();
    quiet_stderr quiet;  // libwayland's too, as it looks for the compositor
    wayland_socket = -1;
    if (!keep_off_unfit_wayland(why))
        return false;
    int failed;
    {
        // SDL reads the seat it never heard of where the compositor goes
        // before telling it its globals.
        wayland_crash_guard guard(wayland_socket, lost);
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    const char* on = failed == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    wayland_socket = wayland_taken(wayland_socket, on && !std::strcmp(on, "wayland"));
    if (!wayland_passed_over.empty())
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) {
        why = asked_driver() ? SDL_GetError() : nothing_reached();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These show nothing to anyone: SDL came to them when no desktop and
    // no console answered, unless they were asked for.
    if (driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))) {
        why = asked_driver() ? std::string("video driver ") + driver + " shows no picture"
                             : nothing_reached();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    x11_guard_start(lost);
    video_ready = true;
    return true;
}

static void close();
static void present();
static void destroy();

// The X connection wakes the platform as events come, so that it need not
// look every few milliseconds; elsewhere the events are looked at often.
static Display* x_display = nullptr;

static bool x_events_queued()
{
    return x_display && XEventsQueued(x_display, QueuedAlready) > 0;
}

// The Wayland connection under the window, where it is on Wayland: SDL
// ends the run as if closed when the compositor goes, so it is asked.
static void* wayland_connection = nullptr;

static void wake_on_events()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info))
        return;
    if (info.subsystem == SDL_SYSWM_WAYLAND)
        wayland_connection = info.info.wl.display;
    if (info.subsystem != SDL_SYSWM_X11)
        return;
    x_display = info.info.x11.display;
    set_display_wake({ConnectionNumber(x_display), x_events_queued});
}

static bool make_window(std::string& why)
{
    if (window)
        return true;
    if (!init_video(why))
        return false;
    // SDL can be held for ever, or crash, on a Wayland compositor gone
    // while it makes the window: the connection is watched from here on,
    // for as long as the window lasts.
    wayland_watch_start(wayland_socket, lost);
    wayland_crash_guard guard(wayland_socket, lost);
    bool console = !std::strcmp(SDL_GetCurrentVideoDriver(), "KMSDRM");
    int w, h;
    window_size(w, h);
    // Hidden until the renderer is made and the window watched: an OpenGL
    // renderer makes the window anew, and a window shown before that would
    // be one that a person could close while its successor carried on.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (console)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const char* title = program_name();
    quiet_stderr quiet;  // the GL drivers' own complaints while they probe
    // A screensaver's window is drawn in as it is: shown, and sized by it.
    bool foreign = screensaver_window_named();
    window = foreign ? screensaver_window_open(why)
                     : SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        flags);
    if (!window || !output_open(window, why)) {
        wayland_watch_check();  // failed for the compositor's going: the display is lost
        if (!window && !foreign)
            why = SDL_GetError();
        destroy();
        return false;
    }
    x11_guard_watch(window);
    wake_on_events();
    wayland_watch_display(wayland_connection);
    if (!foreign)
        SDL_ShowWindow(window);
    wayland_watch_made();
    visible = true;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        frame_period_us = 1000000 / mode.refresh_rate;
    SDL_StartTextInput();
    return true;
}

static void start(const display_options& options)
{
    lost = options.lost;
    screensaver_window_use(options.screensaver_window);
}

static bool show_text(std::string& why)
{
    if (!make_window(why) || !output_source(text_pixels_wide, text_pixels_high, why))
        return false;
    text_home = true;
    text_shown_at = ~uint64_t(0);
    present();
    return true;
}

static bool open(int16_t height, std::string& why)
{
    if (!make_window(why))
        return false;
    if (!output_source(screen_width, height, why)) {
        close();
        return false;
    }
    graphics = true;
    tiles_wanted(true);
    present();
    return true;
}

static void destroy()
{
    x11_guard_forget();
    if (window)
        window_frame_forget();
    set_display_wake({-1, nullptr});
    x_display = nullptr;
    wayland_connection = nullptr;
    output_close();
    if (window)
        SDL_DestroyWindow(window);
    wayland_watch_stop();
    window = nullptr;
    graphics = false;
    visible = false;
    tiles_wanted(false);
}

// Back to text mode: the window goes, unless it shows the text screen too.
static void close()
{
    graphics = false;
    tiles_wanted(false);
    std::string why;
    if (!text_home || !window || !output_source(text_pixels_wide, text_pixels_high, why)) {
        destroy();
        return;
    }
    text_shown_at = ~uint64_t(0);
    present();
}

static void shutdown()
{
    text_home = false;
    destroy();
    if (video_ready)
        SDL_Quit();
    video_ready = false;
    wayland_socket = -1;  // closed with SDL's connection
}

static bool is_open()
{
    return window != nullptr && graphics;
}

static int64_t frame_us()
{
    return frame_period_us;
}

// The window's events are looked at every 10 ms while the program waits,
// or, where its connection wakes the platform, twice a second for what
// SDL itself keeps.
static int64_t events_every_us()
{
    if (!window)
        return -1;
    return x_display ? 500000 : 10000;
}

static void fill_text(const pixel_rect& part, uint32_t* pixels, int pitch)
{
    for (int y = 0; y < part.h; ++y) {
        const uint32_t* row = text_pixels + (part.y + y) * text_pixels_wide + part.x;
        for (int x = 0; x < part.w; ++x)
            pixels[y * pitch + x] = output_colour(row[x]);
    }
}

static void present_text()
{
    text_shown_at = console_changes();
    render_text_screen(console_screen(), builtin_vga_font, text_pixels);
    output_frame(nullptr, 0, true, fill_text);
}

static void present_graphics()
{
    static pixel_rect parts[frame_parts_most];
    int count = take_screen_frame(output_colour, parts);
    output_frame(parts, count < 0 ? 0 : count, count < 0, fill_screen_part);
}

// Nothing is converted or sent while no one can see the window; it is
// drawn whole when it shows again.
static void present()
{
    if (!window || !visible)
        return;
    if (graphics)
        present_graphics();
    else if (text_home)
        present_text();
}

static bool pump()
{
    if (!window)
        return false;
    SDL_Event event;
    bool redraw = false;
    bool closing = false;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: closing = true; break;
        case SDL_KEYDOWN: window_key_down(event.key); break;
        case SDL_KEYUP: window_key_up(event.key); break;
        case SDL_TEXTINPUT: window_text_input(event.text.text); break;
        case SDL_SYSWMEVENT:
            x11_guard_event(event.syswm.msg);
            held_keys_event(event.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                closing = true;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: visible = false; break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                visible = !(SDL_GetWindowFlags(window) &
                            (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
                output_lost();
                redraw = true;
                break;
            default: break;
            }
            break;
        default: break;
        }
        window_frame_event(window, event);
    }
    // The compositor went away, or dropped the program: as when the X
    // server goes.
    if (closing && wayland_connection_broken(wayland_connection))
        lost(wayland_lost);
    window_frame_tick(window, graphics);
    // The text screen is shown as the program writes it.
    if (!graphics && text_home && console_changes() != text_shown_at)
        redraw = true;
    if (redraw && !closing)
        present();
    return closing;
}

static void note(const char* text)
{
    if (window)
        window_frame_note(window, text);
}

static void toggle_full_screen()
{
    if (window)
        window_frame_toggle_full_screen(window);
}

extern const display_device window_display;
const display_device window_display = {
    .name = "window",
    .start = start,
    .show_text = show_text,
    .open = open,
    .close = close,
    .is_open = is_open,
    .present = present,
    .pump = pump,
    .events_every_us = events_every_us,
    .frame_us = frame_us,
    .shutdown = shutdown,
    .note = note,
    .toggle_full_screen = toggle_full_screen,
    .offer_file = nullptr,
    .gallery_line = false,
};
