// Ctrl+F5: the graphics screen as it is now, into a PNG as the figure
// saver writes it (the mode's own size, the palette shown).
#pragma once
#include <string>

// Writes the screen to "<program>-shot-NNNNN.png", the first number free
// (that no shot in the folder has, by a name of any width), in PRISMO_SAVE
// or else the folder the program was started in; never replacing a file,
// whole or not at all. The path it went to, or false with the reason.
bool take_screenshot(std::string& path, std::string& why);
