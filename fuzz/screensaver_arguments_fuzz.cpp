// A screensaver's command line as any screensaver (or anyone) may give it.
// The input is the arguments after the program's name, each ended by a 0
// byte; the first byte, when odd, says the run was given a screensaver's
// window, without which the command line is not looked at.
//
// What must hold: without a window nothing is taken; a refusal is one line
// with no control character; the command line is accepted exactly when each
// argument is one of the screensaver's options (-root, -window, -mono,
// -install, -fps; -visual V, -delay N) or -speed N, -speed-step K,
// --window-id ID each at most once, the last two kinds with a good value;
// what is accepted lies within the settings' ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "machine/settings.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "screensaver_arguments: %s: [%s]\n", what, text.c_str());
    std::abort();
}

// -name or --name.
bool named(const std::string& given, const char* name)
{
    return given == std::string("-") + name || given == std::string("--") + name;
}

bool one_of(const std::string& given, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (named(given, name))
            return true;
    return false;
}

// Whether the command line has the shape the parser takes, values aside;
// valued tells whether a -speed, -speed-step or --window-id value was met,
// which the parser may still refuse.
bool well_shaped(const std::vector<std::string>& arguments, bool& valued)
{
    bool speed = false, window = false;
    valued = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& given = arguments[i];
        if (one_of(given, {"root", "window", "mono", "install", "fps"}))
            continue;
        if (i + 1 >= arguments.size())
            return false;
        if (one_of(given, {"visual", "delay"})) {
            ++i;
        } else if (one_of(given, {"speed", "speed-step"}) && !speed) {
            speed = valued = true;
            ++i;
        } else if (named(given, "window-id") && !window) {
            window = valued = true;
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    bool in_window = data[0] & 1;
    std::vector<std::string> arguments;
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    std::vector<const char*> argv = {"prismo"};
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    platform_settings s;
    s.screensaver_window = in_window ? 0x400001 : 0;
    platform_settings before = s;
    std::string error;
    bool accepted = parse_screensaver_arguments(int(argv.size()), argv.data(), s, error);
    if (!in_window) {
        if (!accepted || s.speed != before.speed || s.screensaver_window != 0)
            fail("a command line looked at without a screensaver's window", error);
        return 0;
    }
    if (!accepted) {
        for (unsigned char c : error)
            if (c < 0x20 || c == 0x7F)
                fail("a refusal that is not one printable line", error);
        if (error.empty())
            fail("a refusal with no reason", "");
    }
    bool valued = false;
    bool shaped = well_shaped(arguments, valued);
    if (accepted && !shaped)
        fail("accepted a command line of another shape", error);
    if (!accepted && shaped && !valued)
        fail("refused a command line of the screensaver's options", error);
    if (accepted && (s.speed < 0 || s.speed > 1000000000))
        fail("speed out of range", std::to_string(s.speed));
    if (accepted && s.screensaver_window == 0)
        fail("the screensaver's window lost", "");
    return 0;
}
