// The command line the program was started with, handed to the virtual PC
// before anything else, which starts the machine: the programs themselves
// take none, but a screensaver gives its hacks their options there.
#pragma once

void keep_command_line(int count, const char* const* arguments);
