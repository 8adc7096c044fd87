#include "window_output.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstring>

static SDL_Window* window = nullptr;
static SDL_Renderer* renderer = nullptr;
static SDL_Texture* texture = nullptr;
static SDL_Texture* repeated = nullptr;  // the source repeated whole times, smoothed to the picture
static SDL_Rect picture_rect = {0, 0, 0, 0};
static bool on_surface = false;
static int source_w = 0;
static int source_h = 0;
static bool layout_valid = false;
static SDL_PixelFormat* format = nullptr;
constexpr uint32_t gl_renderer_name = 0x1F01;  // GL_RENDERER

// OpenGL that runs on the CPU: scaling the whole frame on it every frame
// costs most of a core, far more than scaling the changed parts here.
static bool software_gl()
{
    using get_string = const unsigned char* (*)(uint32_t);
    if (!SDL_GL_GetCurrentContext())
        return false;
    auto get = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(gl_renderer_name) : nullptr;
    if (!name)
        return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* kind : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(text, kind))
            return true;
    return false;
}

// SDL's own setting, where the user made one, decides; else what the
// renderer turns out to be.
static bool wants_surface()
{
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (hint && *hint)
        return !std::strcmp(hint, "0") || !SDL_strcasecmp(hint, "false") ||
               !SDL_strcasecmp(hint, "software");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    if (!std::strcmp(info.name, "software"))
        return true;
    return software_gl();
}

// An X server that offers no direct rendering (Xvfb, most remote
// desktops, SSH's forwarding) leaves OpenGL to the CPU: the surface is the
// way, found without loading the GL drivers at all, which alone would
// take tens of megabytes.
static bool x_server_without_gpu(SDL_Window* w)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    int opcode, event, error;
    Display* x = info.info.x11.display;
    return !XQueryExtension(x, "DRI3", &opcode, &event, &error) &&
           !XQueryExtension(x, "DRI2", &opcode, &event, &error);
}

static bool open_surface()
{
    // The surface must be the window system's own image, not a texture
    // SDL would put behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4)
        return false;
    format = SDL_AllocFormat(surface->format->format);
    return format != nullptr;
}

bool output_skips_gl(SDL_Window* w)
{
    const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return (!hint || !*hint) && x_server_without_gpu(w);
}

bool output_open(SDL_Window* w, std::string& why)
{
    window = w;
    if (output_skips_gl(window) && open_surface()) {
        on_surface = true;
        layout_valid = false;
        return true;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && wants_surface()) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (open_surface()) {
            on_surface = true;
            layout_valid = false;
            return true;
        }
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!renderer) {
        why = SDL_GetError();
        return false;
    }
    on_surface = false;
    format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    if (!format) {
        why = SDL_GetError();
        output_close();
        return false;
    }
    return true;
}

static void drop_repeated()
{
    if (repeated)
        SDL_DestroyTexture(repeated);
    repeated = nullptr;
}

void output_close()
{
    drop_repeated();
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (format)
        SDL_FreeFormat(format);
    texture = nullptr;
    renderer = nullptr;
    format = nullptr;
    window = nullptr;
    on_surface = false;
    source_w = source_h = 0;
    layout_valid = false;
}

bool output_source(int width, int height, std::string& why)
{
    if (width == source_w && height == source_h)
        return true;
    if (on_surface) {
        scaled_source(width, height);
    } else {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
        if (!texture) {
            why = SDL_GetError();
            source_w = source_h = 0;
            return false;
        }
    }
    source_w = width;
    source_h = height;
    layout_valid = false;
    return true;
}

uint32_t output_colour(uint32_t rgb)
{
    if (!format)
        return rgb;
    return SDL_MapRGB(format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

void output_lost()
{
    layout_valid = false;
}

static void surface_frame(const pixel_rect* parts, int count, bool whole, frame_fill fill)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4)
        return;
    if (!layout_valid)
        scaled_output_lost();
    layout_valid = true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return;
    constexpr int most_parts = 400;
    static pixel_rect changed[most_parts];
    frame_output out = {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                        surface->h, SDL_MapRGB(surface->format, 0, 0, 0)};
    int shown = scaled_frame(out, parts, count, whole, fill, changed, most_parts);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    static SDL_Rect rects[most_parts];
    for (int i = 0; i < shown; ++i)
        rects[i] = SDL_Rect{changed[i].x, changed[i].y, changed[i].w, changed[i].h};
    if (shown < 0)
        SDL_UpdateWindowSurface(window);
    else if (shown > 0)
        SDL_UpdateWindowSurfaceRects(window, rects, shown);
}

// The GPU scales as the surface path does: the source repeated the largest
// whole number of times with nearest sampling, then that smoothed to the
// picture; at a whole-number scale the source goes straight to it.
static void texture_layout()
{
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
        return;
    scale_layout(source_w, source_h, width, height);
    pixel_rect r = scale_picture_rect();
    picture_rect = {r.x, r.y, r.w, r.h};
    drop_repeated();
    int repeated_w = source_w * scale_repeat_across();
    int repeated_h = source_h * scale_repeat_down();
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if ((repeated_w == r.w && repeated_h == r.h) || !SDL_RenderTargetSupported(renderer))
        return;
    repeated = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 repeated_w, repeated_h);
    if (repeated)
        SDL_SetTextureScaleMode(repeated, SDL_ScaleModeLinear);
}

// The changed parts are written straight into the locked texture.
static void texture_frame(const pixel_rect* parts, int count, bool whole, frame_fill fill)
{
    if (!texture)
        return;
    if (!layout_valid) {
        texture_layout();
        layout_valid = true;
        whole = true;
    }
    pixel_rect all = {0, 0, source_w, source_h};
    if (whole) {
        parts = &all;
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect r = {parts[i].x, parts[i].y, parts[i].w, parts[i].h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, &r, &pixels, &pitch) != 0)
            return;
        fill(parts[i], static_cast<uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(texture);
    }
    SDL_Texture* shown = texture;
    if (repeated && SDL_SetRenderTarget(renderer, repeated) == 0) {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        shown = repeated;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, shown, nullptr, &picture_rect);
    SDL_RenderPresent(renderer);
}

void output_frame(const pixel_rect* parts, int count, bool whole, frame_fill fill)
{
    if (!window || source_w == 0)
        return;
    if (count == 0 && !whole && layout_valid)
        return;  // nothing changed, nothing lost
    if (on_surface)
        surface_frame(parts, count, whole, fill);
    else
        texture_frame(parts, count, whole, fill);
}
