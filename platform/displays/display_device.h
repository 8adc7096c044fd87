// A place where the virtual PC's graphics screen is shown: a window, the
// terminal, or nowhere (headless). One is chosen at start from the display
// table (display_table.h); nothing outside the displays knows which: what
// differs between them is said here, by each display of itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// How the terminal display draws: as the terminal tells, or forced.
enum class terminal_drawing { best, kitty, sixel, symbols };

// What the settings say about the display, told to it once it is chosen.
struct display_options {
    terminal_drawing drawing;
    // A screensaver's window to draw in, 0 for none.
    uint32_t screensaver_window;
    // Ends the run at once, with this line, when the display goes away
    // under the program (the X server ends): safe where a signal handler
    // runs. Never returns.
    void (*lost)(const char* why);
};

struct display_device {
    const char* name;
    // Told the settings, once, before anything else is asked of it.
    void (*start)(const display_options& options);
    // Shows the text screen as well from now on, where there is no
    // terminal for it; false with the reason when it cannot. Null for a
    // display that never shows the text screen.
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
    // The shortest time between two presents; 0 where no one watches.
    int64_t (*frame_us)();
    // At the end of the run: whatever the display took is handed back.
    void (*shutdown)();
    // Tells the user something for a moment (the window's title), where
    // the display has a place for it.
    void (*note)(const char* text);
    // Full screen on the desktop, or back to a window; where there is one.
    void (*toggle_full_screen)();
    // Hands the user a file the machine made for them (a screenshot) where
    // the display has a place of its own for it: a page's downloads. Null
    // where the machine writes it into the save folder.
    void (*offer_file)(const char* name, const uint8_t* bytes, size_t size);
    // The terminal is free while it shows the graphics screen, and no one
    // watches the screen: a gallery run may tell on the terminal's bottom
    // row how far it is.
    bool gallery_line;
};

// The display in use; headless until one is chosen.
const display_device& display();
void use_display(const display_device& device);
