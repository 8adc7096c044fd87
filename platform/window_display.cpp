// The graphics screen in a real window (SDL2), shown at its monitor shape,
// 4:3, scaled sharply; where there is no terminal, the text screen too, in
// the VGA's font, 9 pixels a character as the VGA drew it. Keys typed into
// it go to the keyboard buffer.
#include <SDL.h>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "console.h"
#include "display_device.h"
#include "framebuffer.h"
#include "palette_rgb.h"
#include "program_name.h"
#include "text_render.h"
#include "vga_font.h"
#include "window_frame.h"
#include "window_keys.h"
#include "x11_guard.h"

static SDL_Window* window = nullptr;
static SDL_Renderer* renderer = nullptr;
static SDL_Texture* texture = nullptr;
static bool video_ready = false;
static int64_t frame_period_us = 1000000 / 60;
static uint32_t rgb_pixels[max_screen_height * screen_width];
static bool graphics = false;
static bool text_home = false;  // the window shows the text screen as well
static int texture_width = 0;
static int texture_height = 0;
static vga_font font;
static uint32_t text_pixels[text_pixels_high * text_pixels_wide];
static uint64_t text_shown_at = ~uint64_t(0);  // the console's change count when last shown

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

static bool init_video(std::string& why)
{
    if (video_ready)
        return true;
    // The X11 screensaver stays on; a line-art show is one itself.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    quiet_stderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These show nothing to anyone.
    if (driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))) {
        why = std::string("video driver ") + driver + " shows no picture";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    x11_guard_start();
    video_ready = true;
    return true;
}

// The largest 4:3 size in steps of half the screen that leaves room on the
// desktop.
static void window_size(int& width, int& height)
{
    width = 640;
    height = 480;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    for (int halves = 4; halves > 2; --halves) {
        int w = 320 * halves;
        int h = 240 * halves;
        if (w <= usable.w * 9 / 10 && h <= usable.h * 9 / 10) {
            width = w;
            height = h;
            return;
        }
    }
}

static void close();
static void present();
static void destroy();

static bool make_texture(int width, int height, std::string& why)
{
    if (texture && texture_width == width && texture_height == height)
        return true;
    if (texture)
        SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (!texture) {
        why = SDL_GetError();
        return false;
    }
    texture_width = width;
    texture_height = height;
    return true;
}

static bool make_window(std::string& why)
{
    if (window)
        return true;
    if (!init_video(why))
        return false;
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
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        why = SDL_GetError();
        destroy();
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        why = SDL_GetError();
        destroy();
        return false;
    }
    x11_guard_watch(window);
    SDL_ShowWindow(window);
    // Every mode fills a 4:3 picture, as a period monitor showed 640x350
    // and the 720x400 text screen.
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        frame_period_us = 1000000 / mode.refresh_rate;
    SDL_StartTextInput();
    return true;
}

static bool show_text(std::string& why)
{
    if (!load_vga_font(nullptr, font, why) || !make_window(why) ||
        !make_texture(text_pixels_wide, text_pixels_high, why))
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
    if (!make_texture(screen_width, height, why)) {
        close();
        return false;
    }
    graphics = true;
    present();
    return true;
}

static void destroy()
{
    x11_guard_forget();
    if (window)
        window_frame_forget();
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    texture_width = texture_height = 0;
    graphics = false;
}

// Back to text mode: the window goes, unless it shows the text screen too.
static void close()
{
    graphics = false;
    std::string why;
    if (!text_home || !window || !make_texture(text_pixels_wide, text_pixels_high, why)) {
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
}

static bool is_open()
{
    return window != nullptr && graphics;
}

static int64_t frame_us()
{
    return frame_period_us;
}

// The window's events are looked at every 10 ms while the program waits.
static int64_t events_every_us()
{
    return window ? 10000 : -1;
}

static void show_texture()
{
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect whole = {0, 0, 640, 480};
    SDL_RenderCopy(renderer, texture, nullptr, &whole);
    SDL_RenderPresent(renderer);
}

static void present_text()
{
    text_shown_at = console_changes();
    render_text_screen(console_screen(), font, text_pixels);
    for (uint32_t& p : text_pixels)
        p |= 0xFF000000u;
    SDL_UpdateTexture(texture, nullptr, text_pixels, text_pixels_wide * 4);
    show_texture();
}

static void present()
{
    if (!window)
        return;
    if (!graphics) {
        if (text_home)
            present_text();
        return;
    }
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    int count = screen.height * screen_width;
    const uint8_t* source = &screen.pixels[0][0];
    for (int i = 0; i < count; ++i)
        rgb_pixels[i] = 0xFF000000u | rgb[source[i] & 15];
    SDL_UpdateTexture(texture, nullptr, rgb_pixels, screen_width * 4);
    show_texture();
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
        case SDL_QUIT:
            closing = true;
            break;
        case SDL_KEYDOWN:
            window_key_down(event.key);
            break;
        case SDL_KEYUP:
            window_key_up(event.key);
            break;
        case SDL_TEXTINPUT:
            window_text_input(event.text.text);
            break;
        case SDL_SYSWMEVENT:
            x11_guard_event(event.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                closing = true;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw = true;
            break;
        default:
            break;
        }
        window_frame_event(window, event);
    }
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

const display_device window_display = {"window", show_text, open,     close,    is_open,  present,
                                       pump,     events_every_us, frame_us, shutdown,
                                       note,     toggle_full_screen};
