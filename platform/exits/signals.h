// Signals that end the run put the terminal back and remove a half-written
// picture first; Ctrl-Z hands the terminal back while stopped.
#pragma once

// After the terminal is taken. A signal ignored at start (nohup, a
// background job) stays ignored.
void signals_install();
