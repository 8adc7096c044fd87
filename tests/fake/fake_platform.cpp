/*
 * Answers the program's platform calls from scripted queues and plain variables, and logs the
 * calls in one shared list. The input functions take from the front of their queue and throw
 * script_ended when it is empty, while end_run and runtime_error throw run_ended, so control
 * leaves the program under test by an exception. The state is global and outlives a test, so reset
 * has to come before a test fills the queues.
 */
#include "fake_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clock.h"
#include "display.h"
#include "keyboard.h"
#include "process.h"
#include "rand15.h"
#include "rnd.h"
#include "runtime_error.h"

namespace fake {

std::vector<std::string> calls;
std::deque<int16_t> rand_values;
std::deque<int16_t> raw_keys;
std::deque<std::string> key_texts;
std::deque<float> rnd_values;
float seconds = 0;
bool has_vga_mode = true;
bool has_ega_mode = true;
int16_t millis = 0;
int32_t last_palette[16];

void reset()
{
    calls.clear();
    rand_values.clear();
    raw_keys.clear();
    key_texts.clear();
    rnd_values.clear();
    seconds = 0;
    has_vga_mode = true;
    has_ega_mode = true;
    millis = 0;
    std::memset(last_palette, 0, sizeof last_palette);
}

std::vector<std::string> calls_from(const std::string& from)
{
    // When no line matches, start is end() and the result is empty, so a comparison with a
    // non-empty list fails in the ordinary way.
    auto start = std::find(calls.begin(), calls.end(), from);
    return std::vector<std::string>(start, calls.end());
}

static void log(const std::string& line)
{
    calls.push_back(line);
    // A run that never ends is a failing test, not a hung one.
    if (calls.size() > 200000)
        throw script_ended{};
}

static std::string numbers(int a, int b)
{
    return std::to_string(a) + " " + std::to_string(b);
}

}  // namespace fake

using fake::log;

int16_t set_video_mode(int16_t mode)
{
    // The log shows modes in decimal: 0x12 appears as 18 and 0x10 as 16. Other modes are refused.
    bool ok = (mode == 0x12 && fake::has_vga_mode) || (mode == 0x10 && fake::has_ega_mode);
    log("set_video_mode " + std::to_string(mode) + " -> " + (ok ? "1" : "0"));
    return ok ? 1 : 0;
}

void restore_video_mode()
{
    log("restore_video_mode");
}

void remap_all_palette(const int32_t palette[16])
{
    // The size comes from the destination, because the parameter palette[16] is really a pointer
    // and its sizeof would not be that of 16 entries.
    std::memcpy(fake::last_palette, palette, sizeof fake::last_palette);
    log("remap_all_palette");
}

void set_colour(int16_t index)
{
    log("set_colour " + std::to_string(index));
}

void move_to(int16_t x, int16_t y)
{
    log("move_to " + fake::numbers(x, y));
}

void line_to(int16_t x, int16_t y)
{
    log("line_to " + fake::numbers(x, y));
}

void clear_screen()
{
    log("clear_screen");
}

void set_cursor(int16_t row, int16_t column)
{
    log("set_cursor " + fake::numbers(row, column));
}

void put_text(const char* text)
{
    log(std::string("put_text ") + text);
}

int16_t key_waiting()
{
    if (fake::raw_keys.empty())
        throw fake::script_ended{};
    // A no_key entry is used up by the call it answers, but a real key stays in front for
    // read_raw_key. With {no_key, 27} the first call gives 0, the second gives 1, and 27 is still
    // there to read.
    bool waiting = fake::raw_keys.front() != fake::no_key;
    if (!waiting)
        fake::raw_keys.pop_front();
    log(std::string("key_waiting -> ") + (waiting ? "1" : "0"));
    return waiting ? 1 : 0;
}

int16_t read_raw_key()
{
    // Markers that key_waiting did not use up are skipped, so {-1, -1, 65} gives 65.
    while (!fake::raw_keys.empty() && fake::raw_keys.front() == fake::no_key)
        fake::raw_keys.pop_front();
    if (fake::raw_keys.empty())
        throw fake::script_ended{};
    int16_t key = fake::raw_keys.front();
    fake::raw_keys.pop_front();
    log("read_raw_key -> " + std::to_string(key));
    return key;
}

int16_t time_millis()
{
    log("time_millis");
    return fake::millis;
}

void seed_rand15(uint16_t value)
{
    log("seed_rand15 " + std::to_string(value));
}

int16_t rand15()
{
    // Neither this nor rnd writes to the log, so expected call lists need no lines for the
    // generators.
    if (fake::rand_values.empty())
        throw fake::script_ended{};
    int16_t value = fake::rand_values.front();
    fake::rand_values.pop_front();
    return value;
}

void end_run(int status)
{
    log("end_run " + std::to_string(status));
    throw fake::run_ended{status};
}

void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    log("draw_line " + fake::numbers(x1, y1) + " " + fake::numbers(x2, y2) + " " +
        std::to_string(colour));
}

key_text poll_key()
{
    if (fake::key_texts.empty())
        throw fake::script_ended{};
    std::string text = fake::key_texts.front();
    fake::key_texts.pop_front();
    // The length is that of the whole scripted string, though at most two characters are copied;
    // unused places stay 0.
    key_text key = {int16_t(text.size()), {0, 0}};
    for (size_t i = 0; i < text.size() && i < 2; ++i)
        key.chars[i] = static_cast<unsigned char>(text[i]);
    log("poll_key -> " + std::to_string(text.size()));
    return key;
}

float seconds_since_midnight()
{
    log("seconds_since_midnight");
    return fake::seconds;
}

void randomize(double value)
{
    char text[64];
    // Two fixed decimals make the line easy to compare: 12.5 is logged as "randomize 12.50".
    std::snprintf(text, sizeof text, "randomize %.2f", value);
    log(text);
}

float rnd()
{
    if (fake::rnd_values.empty())
        throw fake::script_ended{};
    float value = fake::rnd_values.front();
    fake::rnd_values.pop_front();
    return value;
}

void runtime_error(const char* message, const char* module, uint16_t, uint16_t)
{
    log(std::string("runtime_error ") + message + " in " + module);
    // The status is 0, as for a normal end, so a test tells the two apart by the log line.
    throw fake::run_ended{0};
}
