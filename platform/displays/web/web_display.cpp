// The screen in the web page the program runs in: the graphics screen and
// the text screen on one canvas at the page's device pixels, 4:3, centred,
// black around, scaled sharply as the window scales; only the tiles that
// changed are converted and put. Keys come from the page. The page has no
// terminal: it shows the text screen too, and when the run ends the last
// screen stays on it.
#include <vector>

#include "displays/display_device.h"
#include "displays/display_nothing.h"
#include "keys/keys.h"
#include "screen/screen.h"
#include "text/text.h"
#include "web_keys.h"
#include "web_page.h"

static bool graphics = false;
static bool text_home = false;  // the page shows the text screen
static bool visible = true;
static std::vector<uint32_t> canvas;  // the canvas's pixels, RGBA in memory
static int canvas_w = 0;
static int canvas_h = 0;
static bool canvas_lost = true;
static uint32_t text_pixels[text_pixels_high * text_pixels_wide];
static uint64_t text_shown_at = ~uint64_t(0);  // the console's change count when last shown

// 0x00RRGGBB as the canvas's bytes R, G, B, A in memory.
static uint32_t canvas_colour(uint32_t rgb)
{
    return 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
}

static void start(const display_options&)
{
    // A page has no standard input: every key comes from the page.
    ignore_standard_input();
}

static void fill_text(const pixel_rect& part, uint32_t* pixels, int pitch)
{
    for (int y = 0; y < part.h; ++y) {
        const uint32_t* row = text_pixels + (part.y + y) * text_pixels_wide + part.x;
        for (int x = 0; x < part.w; ++x)
            pixels[y * pitch + x] = canvas_colour(row[x]);
    }
}

// The canvas as the page has sized it now; false when it has no pixels.
static bool canvas_ready()
{
    int w = 0, h = 0;
    page_canvas_size(w, h);
    if (w <= 0 || h <= 0)
        return false;
    if (w != canvas_w || h != canvas_h) {
        canvas.assign(size_t(w) * size_t(h), 0);
        canvas_w = w;
        canvas_h = h;
        canvas_lost = true;
    }
    if (canvas_lost)
        scaled_output_lost();
    canvas_lost = false;
    return true;
}

// The changed rectangles along one band of tiles become one, from the
// first to the last: the page's cost goes with the number of puts far more
// than with their pixels.
static int merge_bands(pixel_rect* rects, int count)
{
    int merged = 0;
    for (int i = 0; i < count; ++i) {
        pixel_rect& last = rects[merged > 0 ? merged - 1 : 0];
        if (merged > 0 && rects[i].y == last.y && rects[i].h == last.h) {
            int right = rects[i].x + rects[i].w;
            if (rects[i].x < last.x) {
                last.w += last.x - rects[i].x;
                last.x = rects[i].x;
            }
            if (right > last.x + last.w)
                last.w = right - last.x;
            continue;
        }
        rects[merged++] = rects[i];
    }
    return merged;
}

static void put_frame(const pixel_rect* parts, int count, bool whole, frame_fill fill)
{
    if (!canvas_ready())
        return;
    constexpr int most = 400;
    static pixel_rect changed[most];
    frame_output out = {canvas.data(), canvas_w, canvas_w, canvas_h, canvas_colour(0)};
    int shown = scaled_frame(out, parts, count, whole, fill, changed, most);
    if (shown < 0) {
        pixel_rect all = {0, 0, canvas_w, canvas_h};
        page_put(canvas.data(), canvas_w, &all, 1);
    } else if (shown > 0) {
        page_put(canvas.data(), canvas_w, changed, merge_bands(changed, shown));
    }
}

static void present_text()
{
    text_shown_at = console_changes();
    render_text_screen(console_screen(), builtin_vga_font, text_pixels);
    put_frame(nullptr, 0, true, fill_text);
}

static void present_graphics()
{
    static pixel_rect parts[frame_parts_most];
    int count = take_screen_frame(canvas_colour, parts);
    put_frame(parts, count < 0 ? 0 : count, count < 0, fill_screen_part);
}

// Nothing is put while the page is hidden.
static void present()
{
    if (!visible)
        return;
    if (graphics)
        present_graphics();
    else if (text_home)
        present_text();
}

static bool show_text(std::string&)
{
    text_home = true;
    scaled_source(text_pixels_wide, text_pixels_high);
    present_text();
    return true;
}

static bool open(int16_t height, std::string&)
{
    graphics = true;
    scaled_source(screen_width, height);
    canvas_lost = true;
    tiles_wanted(true);
    present_graphics();
    return true;
}

static void close()
{
    graphics = false;
    tiles_wanted(false);
    if (!text_home)
        return;
    scaled_source(text_pixels_wide, text_pixels_high);
    canvas_lost = true;
    text_shown_at = ~uint64_t(0);
}

static bool is_open()
{
    return graphics;
}

static bool pump()
{
    page_event event;
    bool redraw = false;
    while (page_next_event(event)) {
        switch (event.kind) {
        case page_event_kind::key_down: web_key_down(event); break;
        case page_event_kind::resized:
            canvas_lost = true;
            redraw = true;
            break;
        case page_event_kind::hidden: visible = false; break;
        case page_event_kind::shown:
            visible = true;
            canvas_lost = true;
            redraw = true;
            break;
        default: break;
        }
    }
    if (!graphics && text_home && console_changes() != text_shown_at)
        redraw = true;
    // A canvas sized anew is blank: drawn whole at once, even while the
    // picture stands still (paused).
    if (redraw && visible) {
        if (graphics)
            present_graphics();
        else if (text_home)
            present_text();
    }
    return false;  // the page closes only with the browser's tab
}

// The page's events end a rest as they come; a look twice a second
// otherwise.
static int64_t events_every_us()
{
    return 500000;
}

static int64_t frame_us()
{
    return 1000000 / 30;
}

// The last screen stays on the page when the run ends.
static void shutdown()
{
    if (!graphics && text_home && console_changes() != text_shown_at)
        present_text();
    graphics = false;
}

extern const display_device web_display;
const display_device web_display = {
    .name = "web",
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
    .note = page_note,
    .toggle_full_screen = page_toggle_full_screen,
    .offer_file = page_offer_file,
    .gallery_line = false,
};
