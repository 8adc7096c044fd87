// The page the program runs in, as the web display reaches it: a canvas at
// the page's device pixels, the keys and other events the page has queued
// (a rest that hands the browser its turn is the host's: host/waiting.h),
// and the page's own places (a line for notes, full screen, downloads). The page's script
// (web/page.js) keeps the other side of each.
#pragma once
#include <cstddef>
#include <cstdint>

#include "screen/pixel_rect.h"

// The canvas's size in device pixels.
void page_canvas_size(int& width, int& height);

// Puts the rectangles of pixels (width pixels a row, RGBA in memory) onto
// the canvas, where they lie.
void page_put(const uint32_t* pixels, int width, const pixel_rect* rects, int count);

enum class page_event_kind { none, key_down, key_up, resized, hidden, shown };

enum page_modifier : int {
    page_shift = 1,
    page_ctrl = 2,
    page_alt = 4,  // the left Alt, not AltGr
    page_repeat = 8,
};

struct page_event {
    page_event_kind kind;
    char key[32];   // KeyboardEvent.key: "a", "P", "Escape", "ArrowUp", "F12"
    char code[32];  // KeyboardEvent.code: "KeyA", "Numpad8", "NumpadEnter"
    int modifiers;
};

// The oldest event the page queued; false when none waits.
bool page_next_event(page_event& event);

void page_note(const char* text);
void page_toggle_full_screen();
void page_offer_file(const char* name, const uint8_t* bytes, size_t size);
