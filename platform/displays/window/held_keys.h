// Keys already down when the window gets the keyboard: held in the
// window that had it (a launcher's Enter, a shell's last key), or through
// Alt+Tab back. Each gives nothing until it is let go; a later press of it
// is a key as any other. SDL 2.26 on X11 takes only the modifiers of such
// keys from the server at focus, so the server's repeats of the others
// came as a fresh press; on Wayland it takes the same and the compositor
// repeats nothing, so there is nothing to hold back.
#pragma once

struct SDL_SysWMmsg;

// An X event that SDL passes on (SDL_SYSWMEVENT), which it does before
// the key down and text it makes of the event.
void held_keys_event(const SDL_SysWMmsg* message);

// Whether the key down and text now coming are of a key that was down
// when the window got the keyboard and has not been let go since.
bool held_key_now();
