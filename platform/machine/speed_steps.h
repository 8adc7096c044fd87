// The emulated adapter's drawing speeds that Ctrl+F11 and Ctrl+F12 step
// through: even steps of a factor of about 1.4, from a slow crawl up to the
// fastest finite one, then as fast as the host can (0).
#pragma once
#include <cstdint>
#include <string>

// The steps by number, from the slowest (0) up: the watched default is one
// of them.
constexpr int speed_step_count = 31;
constexpr int default_speed_step = 14;
int64_t speed_of_step(int index);

// The next step up from speed (0 after the fastest finite step, and from 0).
int64_t speed_step_up(int64_t speed);

// The next step down (the fastest finite step from 0; the slowest stays).
int64_t speed_step_down(int64_t speed);

// The speed as people read it: "1.2 M pixels/s", "350 k pixels/s", "max".
std::string speed_text(int64_t speed);
