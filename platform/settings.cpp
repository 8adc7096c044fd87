#include "settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

platform_settings settings;

static bool parse_count(const char* text, int64_t max, int64_t& out)
{
    if (*text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > max)
        return false;
    out = value;
    return true;
}

static bool two_digits(const char* p, int max, int& out)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return false;
    out = (p[0] - '0') * 10 + (p[1] - '0');
    return out <= max;
}

// HH:MM:SS.hh
static bool parse_clock(const char* text, int32_t& hundredths)
{
    if (std::strlen(text) != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return false;
    int h, m, s, c;
    if (!two_digits(text, 23, h) || !two_digits(text + 3, 59, m) ||
        !two_digits(text + 6, 59, s) || !two_digits(text + 9, 99, c))
        return false;
    hundredths = ((h * 60 + m) * 60 + s) * 100 + c;
    return true;
}

// An unset or empty variable leaves the default.
static const char* value_of(setting_lookup lookup, const char* name)
{
    const char* value = lookup(name);
    return value && *value ? value : nullptr;
}

static bool fail(std::string& error, const char* name, const char* value, const char* accepts)
{
    error = std::string(name) + "=" + value + " is not valid: it accepts " + accepts;
    return false;
}

bool parse_settings(setting_lookup lookup, platform_settings& out, std::string& error)
{
    platform_settings s;
    if (const char* v = value_of(lookup, "PRISMO_ADAPTER")) {
        if (!std::strcmp(v, "vga"))
            s.adapter = adapter_kind::vga;
        else if (!std::strcmp(v, "ega"))
            s.adapter = adapter_kind::ega;
        else if (!std::strcmp(v, "none"))
            s.adapter = adapter_kind::none;
        else
            return fail(error, "PRISMO_ADAPTER", v, "vga, ega or none");
    }
    if (const char* v = value_of(lookup, "PRISMO_DISPLAY")) {
        if (!std::strcmp(v, "window"))
            s.display = display_kind::window;
        else if (!std::strcmp(v, "headless"))
            s.display = display_kind::headless;
        else
            return fail(error, "PRISMO_DISPLAY", v, "window or headless");
    }
    s.speed = s.display == display_kind::window ? default_window_speed : 0;
    if (const char* v = value_of(lookup, "PRISMO_SPEED")) {
        if (!std::strcmp(v, "max"))
            s.speed = 0;
        else if (!parse_count(v, 1000000000, s.speed))
            return fail(error, "PRISMO_SPEED", v,
                        "pixels per second (1 to 1000000000) or max");
    }
    if (const char* v = value_of(lookup, "PRISMO_CLOCK")) {
        if (!parse_clock(v, s.clock_hundredths))
            return fail(error, "PRISMO_CLOCK", v, "a time of day HH:MM:SS.hh, such as 13:45:07.25");
        s.clock_fixed = true;
    }
    if (const char* v = value_of(lookup, "PRISMO_SAVE"))
        s.save_dir = v;
    if (const char* v = value_of(lookup, "PRISMO_FIGURES")) {
        if (!parse_count(v, 1000000000, s.figures))
            return fail(error, "PRISMO_FIGURES", v, "a number of figures, 1 or more");
    }
    out = s;
    return true;
}
