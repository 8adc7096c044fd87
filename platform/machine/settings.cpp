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

// An X window id as a screensaver hands it over: decimal, or hexadecimal
// after 0x; X ids have their top three bits clear, and 0 is no window.
static bool parse_window_id(const char* text, uint32_t& out)
{
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    uint64_t value = 0;
    if (!*text)
        return false;
    for (; *text; ++text) {
        char c = *text;
        int digit = c >= '0' && c <= '9'                ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0)
            return false;
        value = value * uint64_t(base) + uint64_t(digit);
        if (value > 0x1FFFFFFFu)
            return false;
    }
    if (value == 0)
        return false;
    out = uint32_t(value);
    return true;
}

static bool parse_speed(const char* text, int64_t& out)
{
    if (!std::strcmp(text, "max")) {
        out = 0;
        return true;
    }
    return parse_count(text, 1000000000, out);
}

constexpr const char* speed_accepts = "pixels per second (1 to 1000000000) or max";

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

constexpr size_t shown_characters = 60;

static void escape_byte(std::string& out, unsigned char byte)
{
    static const char hex[] = "0123456789abcdef";
    switch (byte) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    default:
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
}

// Length of a well-formed UTF-8 character at p that a terminal shows as
// text (U+00A0 and up: C1 controls are escaped), or 0.
static size_t printable_utf8(const unsigned char* p)
{
    unsigned char b = p[0];
    size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (length == 0 || b > 0xF4)
        return 0;
    uint32_t code_point = b & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code_point = (code_point << 6) | (p[i] & 0x3Fu);
    }
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < smallest[length] || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point < 0xA0)
        return 0;
    return length;
}

static bool is_option(const char* given, const char* name)
{
    // -name or --name, as screensavers' hacks take them.
    return given[0] == '-' && (!std::strcmp(given + 1, name) ||
                               (given[1] == '-' && !std::strcmp(given + 2, name)));
}

bool parse_screensaver_arguments(int count, const char* const* arguments,
                                 platform_settings& out, std::string& error)
{
    if (out.screensaver_window == 0)
        return true;
    bool speed_given = false;
    bool window_given = false;
    int i = 1;
    for (; i + 1 < count; i += 2) {
        const char* value = arguments[i + 1];
        if (is_option(arguments[i], "speed") && !speed_given) {
            speed_given = true;
            if (!parse_speed(value, out.speed)) {
                error = "-speed " + quoted_value(value) + " is not valid: it accepts " + speed_accepts;
                return false;
            }
        } else if (is_option(arguments[i], "window-id") && !window_given) {
            // The settings dialog's preview names its window here too.
            window_given = true;
            if (!parse_window_id(value, out.screensaver_window)) {
                error = "--window-id " + quoted_value(value) +
                        " is not valid: it accepts an X window id, decimal or hexadecimal after 0x";
                return false;
            }
        } else {
            break;
        }
    }
    if (i >= count)
        return true;
    error = "in a screensaver's window the command line is nothing, -speed N or --window-id ID, "
            "not " + quoted_value(arguments[i]) + (i + 1 < count ? " ..." : "");
    return false;
}

std::string quoted_value(const char* value)
{
    std::string out = "\"";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(value);
    for (size_t shown = 0; *p; ++shown) {
        if (shown == shown_characters) {
            out += "\"...";
            return out;
        }
        if (*p >= 0x20 && *p < 0x7F && *p != '"' && *p != '\\') {
            out += char(*p++);
        } else if (size_t length = printable_utf8(p)) {
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
        } else {
            escape_byte(out, *p++);
        }
    }
    out += "\"";
    return out;
}

static bool fail(std::string& error, const char* name, const char* value, const char* accepts)
{
    error = std::string(name) + "=" + quoted_value(value) + " is not valid: it accepts " + accepts;
    return false;
}

static const char* const known_names[] = {"PRISMO_ADAPTER", "PRISMO_DISPLAY", "PRISMO_TERMINAL",
                                          "PRISMO_SPEED",   "PRISMO_CLOCK",   "PRISMO_SAVE",
                                          "PRISMO_FIGURES"};

static bool is_known(const char* name, size_t length)
{
    for (const char* known : known_names)
        if (std::strlen(known) == length && std::memcmp(known, name, length) == 0)
            return true;
    return false;
}

// A setting that is silently ignored costs the user a run: a PRISMO_ name
// that is none of ours is refused.
static bool check_names(const char* const* environment, std::string& error)
{
    if (!environment)
        return true;
    for (const char* const* entry = environment; *entry; ++entry) {
        const char* text = *entry;
        if (std::strncmp(text, "PRISMO_", 7) != 0)
            continue;
        const char* equals = std::strchr(text, '=');
        size_t length = equals ? size_t(equals - text) : std::strlen(text);
        if (is_known(text, length))
            continue;
        std::string name(text, length);
        error = quoted_value(name.c_str()) + " is not a setting: the settings are";
        for (const char* known : known_names)
            error += std::string(known == known_names[0] ? " " : ", ") + known;
        return false;
    }
    return true;
}

bool parse_settings(setting_lookup lookup, const char* const* environment,
                    platform_settings& out, std::string& error)
{
    if (!check_names(environment, error))
        return false;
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
        if (!std::strcmp(v, "auto"))
            s.display = display_kind::automatic;
        else if (!std::strcmp(v, "window"))
            s.display = display_kind::window;
        else if (!std::strcmp(v, "terminal"))
            s.display = display_kind::terminal;
        else if (!std::strcmp(v, "headless"))
            s.display = display_kind::headless;
        else
            return fail(error, "PRISMO_DISPLAY", v, "auto, window, terminal or headless");
    }
    if (const char* v = value_of(lookup, "PRISMO_TERMINAL")) {
        if (!std::strcmp(v, "kitty"))
            s.drawing = terminal_drawing::kitty;
        else if (!std::strcmp(v, "sixel"))
            s.drawing = terminal_drawing::sixel;
        else if (!std::strcmp(v, "symbols"))
            s.drawing = terminal_drawing::symbols;
        else
            return fail(error, "PRISMO_TERMINAL", v, "kitty, sixel or symbols");
    }
    if (const char* v = value_of(lookup, "XSCREENSAVER_WINDOW")) {
        if (!parse_window_id(v, s.screensaver_window))
            return fail(error, "XSCREENSAVER_WINDOW", v,
                        "an X window id, decimal or hexadecimal after 0x");
        s.display = display_kind::window;
    }
    s.speed = s.display == display_kind::headless ? 0 : default_window_speed;
    if (const char* v = value_of(lookup, "PRISMO_SPEED")) {
        if (!parse_speed(v, s.speed))
            return fail(error, "PRISMO_SPEED", v, speed_accepts);
    }
    if (const char* v = value_of(lookup, "PRISMO_CLOCK")) {
        if (!parse_clock(v, s.clock_hundredths))
            return fail(error, "PRISMO_CLOCK", v, "a time of day HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99");
        s.clock_fixed = true;
    }
    if (const char* v = value_of(lookup, "PRISMO_SAVE"))
        s.save_dir = v;
    if (const char* v = value_of(lookup, "PRISMO_FIGURES")) {
        if (!parse_count(v, 1000000000, s.figures))
            return fail(error, "PRISMO_FIGURES", v, "a number of figures, 1 to 1000000000");
    }
    out = s;
    return true;
}
