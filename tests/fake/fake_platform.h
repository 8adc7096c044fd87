// A recording stand-in for the platform, linked in place of the real one:
// every call is written to a log, and the generator, the keys and the
// adapter are scripted.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace fake {

// The log, one line a call: "move_to 10 20", "put_text abc".
extern std::vector<std::string> calls;

// Values rand15 gives, in order; running out ends the test's run.
extern std::deque<int16_t> rand_values;

// What read_raw_key gives, in order. A no_key entry makes one key_waiting
// call answer 0; running out ends the test's run.
constexpr int16_t no_key = -1;
extern std::deque<int16_t> raw_keys;

// What poll_key gives, in order: "" for no key, two characters for an
// extended key. Running out ends the test's run.
extern std::deque<std::string> key_texts;

// Values rnd gives, in order; running out ends the test's run.
extern std::deque<float> rnd_values;
extern float seconds;

extern bool has_vga_mode;
extern bool has_ega_mode;
extern int16_t millis;
extern int32_t last_palette[16];

// Thrown by end_run.
struct run_ended {
    int status;
};
// Thrown when a script runs out.
struct script_ended {};

void reset();

// The calls from the first one named `from` on.
std::vector<std::string> calls_from(const std::string& from);

}  // namespace fake
