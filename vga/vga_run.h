#pragma once

// The whole run of the VGA edition. Never returns; every end has status 0.
[[noreturn]] void vga_run();
