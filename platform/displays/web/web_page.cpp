// The calls into the page's script. Module.page is the object the page
// handed to the program when it started it (web/page.js).
#include "web_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, js_canvas_size, (int* width, int* height), {
    const canvas = Module.page.canvas;
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
});

// Each rectangle is copied out of the program's memory into an image of
// its own size and put: the canvas's cost is the rectangle's, never the
// whole canvas's, however large the page. The images are kept for the
// next frame's rectangles of the same size.
EM_JS(void, js_put, (const uint32_t* pixels, int width, const int* rects, int count), {
    const context = Module.page.context;
    for (let i = 0; i < count; ++i) {
        const x = HEAP32[(rects >> 2) + 4 * i], y = HEAP32[(rects >> 2) + 4 * i + 1];
        const w = HEAP32[(rects >> 2) + 4 * i + 2], h = HEAP32[(rects >> 2) + 4 * i + 3];
        const image = Module.page.images[w * 65536 + h] ||
                      (Module.page.images[w * 65536 + h] = new ImageData(w, h));
        for (let row = 0; row < h; ++row) {
            const from = pixels + ((y + row) * width + x) * 4;
            image.data.set(HEAPU8.subarray(from, from + w * 4), row * w * 4);
        }
        context.putImageData(image, x, y);
    }
});

EM_JS(int, js_next_event, (char* key, char* code, int room, int* modifiers), {
    const event = Module.page.events.shift();
    if (!event)
        return 0;
    stringToUTF8(event.key || "", key, room);
    stringToUTF8(event.code || "", code, room);
    HEAP32[modifiers >> 2] = event.modifiers || 0;
    return event.kind;
});

EM_JS(void, js_note, (const char* text), { Module.page.note(UTF8ToString(text)); });

EM_JS(void, js_toggle_full_screen, (), { Module.page.toggleFullScreen(); });

EM_JS(void, js_offer_file, (const char* name, const uint8_t* bytes, size_t size), {
    Module.page.offerFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
// clang-format on

void page_canvas_size(int& width, int& height)
{
    js_canvas_size(&width, &height);
}

void page_put(const uint32_t* pixels, int width, const pixel_rect* rects, int count)
{
    static_assert(sizeof(pixel_rect) == 4 * sizeof(int), "four ints a rectangle");
    js_put(pixels, width, reinterpret_cast<const int*>(rects), count);
}

bool page_next_event(page_event& event)
{
    event.key[0] = event.code[0] = '\0';
    event.modifiers = 0;
    int kind = js_next_event(event.key, event.code, int(sizeof event.key), &event.modifiers);
    event.kind = kind >= 0 && kind <= int(page_event_kind::shown) ? page_event_kind(kind)
                                                                  : page_event_kind::none;
    return event.kind != page_event_kind::none;
}

void page_note(const char* text)
{
    js_note(text);
}

void page_toggle_full_screen()
{
    js_toggle_full_screen();
}

void page_offer_file(const char* name, const uint8_t* bytes, size_t size)
{
    js_offer_file(name, bytes, size);
}
