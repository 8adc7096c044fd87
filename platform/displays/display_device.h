// A place where the virtual PC's graphics screen is shown: a window, the
// terminal, or nowhere (headless). One is chosen at start; nothing outside
// the displays knows which.
#pragma once
#include <cstdint>
#include <string>

struct display_device {
    const char* name;
    // Shows the text screen as well from now on, where there is no
    // terminal for it; false with the reason when it cannot.
    bool (*show_text)(std::string& why);
    // Shows the graphics screen (640 x height) from now on; false with the
    // reason when it cannot.
    bool (*open)(int16_t height, std::string& why);
    // Stops showing it: the graphics mode is left (back to the text screen
    // where the display shows that).
    void (*close)();
    bool (*is_open)();
    // Shows the screen as it is now.
    void (*present)();
    // Takes what the display reports: keys go to the keyboard buffer.
    // True when the user asked to close it.
    bool (*pump)();
    // Whether pump must be called while the program waits, and how often
    // (-1: never).
    int64_t (*events_every_us)();
    // The shortest time between two presents.
    int64_t (*frame_us)();
    // At the end of the run: whatever the display took is handed back.
    void (*shutdown)();
    // Tells the user something for a moment (the window's title), where
    // the display has a place for it.
    void (*note)(const char* text);
    // Full screen on the desktop, or back to a window; where there is one.
    void (*toggle_full_screen)();
};

extern const display_device window_display;
extern const display_device terminal_display;
extern const display_device headless_display;
extern const display_device no_display;

// The display in use; headless until one is chosen.
const display_device& display();
void use_display(const display_device& device);
