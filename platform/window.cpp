#include "window.h"

#include <SDL.h>
#include <csignal>
#include <cstring>
#include <errno.h>

#include "cp437.h"
#include "framebuffer.h"
#include "key_buffer.h"
#include "palette_rgb.h"
#include "pc_keys.h"
#include "session.h"
#include "x11_guard.h"

static SDL_Window* window = nullptr;
static SDL_Renderer* renderer = nullptr;
static SDL_Texture* texture = nullptr;
static bool video_ready = false;
static double frame_seconds = 1.0 / 60;
static uint32_t rgb_pixels[max_screen_height * screen_width];

static bool init_video(std::string& why)
{
    if (video_ready)
        return true;
    // The X11 screensaver stays on; a line-art show is one itself.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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

bool window_open(int16_t height, std::string& why)
{
    if (!init_video(why))
        return false;
    bool console = !std::strcmp(SDL_GetCurrentVideoDriver(), "KMSDRM");
    int w, h;
    window_size(w, h);
    // Hidden until the renderer is made and the window watched: an OpenGL
    // renderer makes the window anew, and a window shown before that would
    // be one that a person (or a test) could close while its successor
    // carried on.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (console)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const char* title = program_name();
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        why = SDL_GetError();
        window_close();
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, screen_width, height);
    if (!renderer || !texture) {
        why = SDL_GetError();
        window_close();
        return false;
    }
    x11_guard_watch(window);
    SDL_ShowWindow(window);
    // Every mode fills a 4:3 picture, as a period monitor showed 640x350.
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        frame_seconds = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    window_present();
    return true;
}

void window_close()
{
    x11_guard_forget();
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
}

void window_shutdown()
{
    window_close();
    if (video_ready)
        SDL_Quit();
    video_ready = false;
}

bool window_is_open()
{
    return window != nullptr;
}

double window_frame_seconds()
{
    return frame_seconds;
}

void window_present()
{
    if (!window)
        return;
    uint32_t rgb[16];
    display_palette(screen.palette, screen.ega_colours, rgb);
    int count = screen.height * screen_width;
    const uint8_t* source = &screen.pixels[0][0];
    for (int i = 0; i < count; ++i)
        rgb_pixels[i] = 0xFF000000u | rgb[source[i] & 15];
    SDL_UpdateTexture(texture, nullptr, rgb_pixels, screen_width * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect whole = {0, 0, 640, 480};
    SDL_RenderCopy(renderer, texture, nullptr, &whole);
    SDL_RenderPresent(renderer);
}

static void push_char(int code)
{
    key_buffer_push(pc_key{uint8_t(code), 0});
}

static void push_extended(uint8_t scan)
{
    if (scan != 0)
        key_buffer_push(pc_key{0, scan});
}

static int modifiers_of(Uint16 mod)
{
    int modifiers = mod_none;
    if (mod & KMOD_SHIFT)
        modifiers |= mod_shift;
    if (mod & KMOD_CTRL)
        modifiers |= mod_ctrl;
    if (mod & KMOD_ALT)
        modifiers |= mod_alt;
    return modifiers;
}

struct key_entry {
    SDL_Keycode sym;
    named_key key;
};

static const key_entry grey_keys[] = {
    {SDLK_UP, named_key::up},          {SDLK_DOWN, named_key::down},
    {SDLK_LEFT, named_key::left},      {SDLK_RIGHT, named_key::right},
    {SDLK_HOME, named_key::home},      {SDLK_END, named_key::end},
    {SDLK_PAGEUP, named_key::page_up}, {SDLK_PAGEDOWN, named_key::page_down},
    {SDLK_INSERT, named_key::insert},  {SDLK_DELETE, named_key::del},
    {SDLK_F1, named_key::f1},          {SDLK_F2, named_key::f2},
    {SDLK_F3, named_key::f3},          {SDLK_F4, named_key::f4},
    {SDLK_F5, named_key::f5},          {SDLK_F6, named_key::f6},
    {SDLK_F7, named_key::f7},          {SDLK_F8, named_key::f8},
    {SDLK_F9, named_key::f9},          {SDLK_F10, named_key::f10},
    {SDLK_F11, named_key::f11},        {SDLK_F12, named_key::f12},
};

// The keypad without Num Lock is the cursor block, as on a PC.
static const key_entry keypad_keys[] = {
    {SDLK_KP_8, named_key::up},      {SDLK_KP_2, named_key::down},
    {SDLK_KP_4, named_key::left},    {SDLK_KP_6, named_key::right},
    {SDLK_KP_7, named_key::home},    {SDLK_KP_1, named_key::end},
    {SDLK_KP_9, named_key::page_up}, {SDLK_KP_3, named_key::page_down},
    {SDLK_KP_0, named_key::insert},  {SDLK_KP_PERIOD, named_key::del},
};

template <size_t count>
static bool find_key(const key_entry (&table)[count], SDL_Keycode sym, named_key& key)
{
    for (const key_entry& e : table)
        if (e.sym == sym) {
            key = e.key;
            return true;
        }
    return false;
}

// Keys that give no text: control keys, Ctrl+letter and the extended keys.
// Printable characters come as text input, in the user's layout.
static void key_down(const SDL_KeyboardEvent& event)
{
    SDL_Keycode sym = event.keysym.sym;
    Uint16 mod = event.keysym.mod;
    named_key key;
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        if (sym == SDLK_c)
            std::raise(SIGINT);  // the break key, as in the terminal
        push_char(int(sym - SDLK_a) + 1);
    } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        push_char(13);
    } else if (sym == SDLK_BACKSPACE) {
        push_char(8);
    } else if (sym == SDLK_TAB) {
        if (mod & KMOD_SHIFT)
            push_extended(back_tab_scan);
        else
            push_char(9);
    } else if (sym == SDLK_ESCAPE) {
        push_char(27);
    } else if (find_key(grey_keys, sym, key) ||
               (!(mod & KMOD_NUM) && find_key(keypad_keys, sym, key))) {
        push_extended(extended_scan(key, modifiers_of(mod)));
    }
}

// UTF-8 text as PC character codes; characters the PC lacks are dropped.
static void text_input(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t code_point = *p;
        int extra = code_point >= 0xF0 ? 3 : code_point >= 0xE0 ? 2 : code_point >= 0xC0 ? 1 : 0;
        if (extra)
            code_point &= 0x3Fu >> extra;
        ++p;
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p)
            code_point = (code_point << 6) | (*p & 0x3F);
        int16_t code = cp437_from_unicode(code_point);
        if (code > 0)
            push_char(code);
    }
}

void window_pump()
{
    if (!window)
        return;
    SDL_Event event;
    bool redraw = false;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit_run();
        case SDL_KEYDOWN:
            key_down(event.key);
            break;
        case SDL_TEXTINPUT:
            text_input(event.text.text);
            break;
        case SDL_SYSWMEVENT:
            x11_guard_event(event.syswm.msg);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                quit_run();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw = true;
            break;
        default:
            break;
        }
    }
    if (redraw)
        window_present();
}
