// displays: where the graphics screen is shown. One display is chosen at
// start from the table; the rest of the machine asks only the display in
// use, never which it is. Each display has a folder of its own: window/
// (SDL2), terminal/ (kitty, sixels, block symbols), headless/, none/.
//   display_device.h  what every display does, and the one in use
//   display_table.h   the displays there are: name, device, where each can show
//   display_wake.h    how a display with events of its own wakes a rest
#pragma once

#include "displays/display_device.h"
#include "displays/display_table.h"
#include "displays/display_wake.h"
