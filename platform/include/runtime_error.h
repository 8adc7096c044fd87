// A fatal error of the VGA edition's runtime, reported the way its runtime
// reports one, below whatever text is on the screen.
#pragma once
#include <cstdint>

// Writes "<message> in module <module> at address SSSS:OOOO" on a line of
// its own; then, where someone reads the text screen and can answer it
// (standard input and output both the terminal, or a window showing the
// text screen in a terminal's place), "Hit any key to return to system"
// and a wait for one key, or the window's close. Ends the run with status
// 0.
[[noreturn]] void runtime_error(const char* message, const char* module, uint16_t segment,
                                uint16_t offset);
