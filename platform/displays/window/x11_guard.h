// The window's X connection, watched: when the X server goes away (a
// dropped SSH forward, a logout), the connection is cut (XKillClient) or the
// window is destroyed from outside, the run ends at once through the way
// out it was given (one line on standard error, the terminal's modes back,
// status 1), never with Xlib's own report or an exit that tears down a
// dead connection.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

// Watches SDL's connection to the X server, once SDL has opened it, so
// that it is watched while the window is being made too; nothing on other
// video drivers. on_lost ends the run with the line given; it never
// returns. After the machine's signal handlers: a broken pipe is looked
// at first, then handed on to theirs.
void x11_guard_start(void (*on_lost)(const char* why));

// Watches the window too, once it exists, renderer included (SDL may make
// the window anew for its renderer), and before it is shown.
void x11_guard_watch(SDL_Window* window);

// Another program's window, by its id, before SDL first asks about it:
// should it not be there, the run ends with the line gone (copied). Once
// SDL has it, x11_guard_watch watches it as any other.
void x11_guard_expect(unsigned long window, const char* gone);

// Before the program closes the window itself: its end is no longer news.
void x11_guard_forget();

// An event SDL passes on from the window system (SDL_SYSWMEVENT): the
// watched window's destruction ends the run.
void x11_guard_event(const SDL_SysWMmsg* message);
