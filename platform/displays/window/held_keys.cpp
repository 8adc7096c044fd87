#include "held_keys.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdint>
#include <cstring>

// One bit for each X key code, as the server's keymap has them.
static uint8_t held[32];
// The window has just got the keyboard: the server tells its keymap next.
static bool keymap_due = false;
static bool now_held = false;

static bool is_held(unsigned int code)
{
    return code < 256 && (held[code / 8] & (1u << (code % 8)));
}

void held_keys_event(const SDL_SysWMmsg* message)
{
    now_held = false;
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& event = message->msg.x11.event;
    switch (event.type) {
    // Whatever the kind (a window manager's grab given back too): from now
    // on the keys come here, and those already down were pressed elsewhere.
    case FocusIn: keymap_due = true; break;
    case FocusOut:
        keymap_due = false;
        std::memset(held, 0, sizeof held);
        break;
    // The server sends it at once after the focus (and after the pointer's
    // entering, which says nothing here). Xlib leaves its first byte, key
    // codes 0 to 7, which no key has, unwritten.
    case KeymapNotify:
        if (!keymap_due)
            break;
        keymap_due = false;
        held[0] = 0;
        std::memcpy(held + 1, event.xkeymap.key_vector + 1, sizeof held - 1);
        break;
    // SDL asks for the server's detectable repeat: a held key comes as
    // presses alone, and a release is the key let go.
    case KeyPress: now_held = is_held(event.xkey.keycode); break;
    case KeyRelease:
        if (event.xkey.keycode < 256)
            held[event.xkey.keycode / 8] &= uint8_t(~(1u << (event.xkey.keycode % 8)));
        break;
    default: break;
    }
}

bool held_key_now()
{
    return now_held;
}
