#pragma once

// The whole run of the full edition: title, first key, mode choice, then
// figures without end until ESC. Never returns.
[[noreturn]] void run();
