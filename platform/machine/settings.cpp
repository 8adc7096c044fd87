/*
 * Turns the environment, and in a screensaver's window the command line, into one
 * platform_settings. parse_settings first refuses unknown PRISMO_ names, then reads each variable
 * through the lookup it is given and hands its result over once everything has parsed.
 * parse_screensaver_arguments runs after it on the same struct, since it depends on the window id
 * found there and replaces the speed and window already set. The small parsers give false on bad
 * text, and their callers word the error. The table of names serves both the refusal of unknown
 * names and the --help text.
 */
#include "settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "speed_steps.h"

platform_settings settings;

// A whole decimal number from 1 to max; out is left alone on failure. Zero is refused, so callers
// for whom 0 has a meaning handle it themselves.
static bool parse_count(const char* text, int64_t max, int64_t& out)
{
    // strtoll would skip leading blanks and take a sign, so the first character must be a digit;
    // this refuses empty text too.
    if (*text < '0' || *text > '9')
        return false;
    // strtoll reports overflow only through errno and never clears it, so an older error would
    // otherwise look like one of its own.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 1 || value > max)
        return false;
    out = value;
    return true;
}

// Exactly two digits, from 00 to max. p[1] is looked at only once p[0] is a digit, so a text that
// ends early is not read past its end. out is written even when the value is above max, so it
// counts only on true.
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
    // Catches the empty text and a bare "0x", which would otherwise pass the loop with no digit
    // read.
    if (!*text)
        return false;
    for (; *text; ++text) {
        char c = *text;
        int digit = c >= '0' && c <= '9'                 ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0)
            return false;
        value = value * uint64_t(base) + uint64_t(digit);
        // Checked after each digit, so value stays below 2^29 before the next multiplication and
        // cannot overflow however long the text is. "0x1a" goes 1, then 1 * 16 + 10 = 26.
        if (value > 0x1FFFFFFFu)
            return false;
    }
    if (value == 0)
        return false;
    out = uint32_t(value);
    return true;
}

// "max" is the one way to ask for 0, the unlimited speed: a written "0" fails in parse_count.
static bool parse_speed(const char* text, int64_t& out)
{
    if (!std::strcmp(text, "max")) {
        out = 0;
        return true;
    }
    return parse_count(text, 1000000000, out);
}

constexpr const char* speed_accepts = "pixels per second (1 to 1000000000) or max";

// One of the machine's speed steps, by its number, as a screensaver's
// slider gives it.
static bool parse_speed_step(const char* text, int64_t& out)
{
    // parse_count starts at 1, so step 0 is matched by its text; "00" is refused.
    int64_t step = 0;
    if (!std::strcmp(text, "0"))
        step = 0;
    else if (!parse_count(text, speed_step_count - 1, step))
        return false;
    // Step 14 is the default, 250000 pixels per second, and step 16, two steps up, is 500000.
    out = speed_of_step(int(step));
    return true;
}

// HH:MM:SS.hh
static bool parse_clock(const char* text, int32_t& hundredths)
{
    // The length is checked first, so that the fixed positions read here and below all lie inside
    // the text.
    if (std::strlen(text) != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.')
        return false;
    int h, m, s, c;
    if (!two_digits(text, 23, h) || !two_digits(text + 3, 59, m) || !two_digits(text + 6, 59, s) ||
        !two_digits(text + 9, 99, c))
        return false;
    // "12:34:56.78" gives ((12 * 60 + 34) * 60 + 56) * 100 + 78 = 4529678; the last hundredth of
    // the day is 8639999.
    hundredths = ((h * 60 + m) * 60 + s) * 100 + c;
    return true;
}

// An unset or empty variable leaves the default.
static const char* value_of(setting_lookup lookup, const char* name)
{
    const char* value = lookup(name);
    return value && *value ? value : nullptr;
}

static bool is_option(const char* given, const char* name)
{
    // -name or --name, as screensavers' hacks take them.
    return given[0] == '-' &&
           (!std::strcmp(given + 1, name) || (given[1] == '-' && !std::strcmp(given + 2, name)));
}

// The options xscreensaver may give any hack, which say nothing to this
// one: it draws in the window it is given, in its own colours, at its own
// pace. Debian's list of hacks starts each with --root.
static const char* const ignored_flags[] = {"root", "window", "mono", "install", "fps"};
// These swallow the argument after them whatever it is: in "-visual -root" the "-root" is the
// value.
static const char* const ignored_with_value[] = {"visual", "delay"};

static bool is_one_of(const char* given, const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (is_option(given, names[i]))
            return true;
    return false;
}

// One option at arguments[i] (its value, if it takes one, after it) taken
// into out; how many arguments it took, 0 when it is none of them (or one
// given twice), -1 when its value is bad (error says why).
static int take_screensaver_option(int count, const char* const* arguments, int i,
                                   platform_settings& out, bool& speed_given, bool& window_given,
                                   std::string& error)
{
    const char* given = arguments[i];
    if (is_one_of(given, ignored_flags, sizeof ignored_flags / sizeof ignored_flags[0]))
        return 1;
    // Every option from here on needs a value, so one standing last is refused as not accepted.
    // The plain flags are tested before this because they may stand last.
    if (i + 1 >= count)
        return 0;
    const char* value = arguments[i + 1];
    if (is_one_of(given, ignored_with_value,
                  sizeof ignored_with_value / sizeof ignored_with_value[0]))
        return 2;
    bool speed = is_option(given, "speed");
    bool step = is_option(given, "speed-step");
    // Both spellings share speed_given, so "-speed" followed by "-speed-step" counts as given
    // twice and falls through to the 0 at the end.
    if ((speed || step) && !speed_given) {
        speed_given = true;
        if (speed && !parse_speed(value, out.speed)) {
            error = "-speed " + quoted_value(value) + " is not valid: it accepts " + speed_accepts;
            return -1;
        }
        if (step && !parse_speed_step(value, out.speed)) {
            error = "-speed-step " + quoted_value(value) +
                    " is not valid: it accepts a step, 0 to " +
                    std::to_string(speed_step_count - 1) + " (" +
                    std::to_string(default_speed_step) + ": the watched " +
                    std::to_string(default_window_speed) + " pixels per second)";
            return -1;
        }
        return 2;
    }
    if (is_option(given, "window-id") && !window_given) {
        // The settings dialog's preview names its window here too.
        window_given = true;
        if (!parse_window_id(value, out.screensaver_window)) {
            error = "--window-id " + quoted_value(value) +
                    " is not valid: it accepts an X window id, decimal or hexadecimal after 0x";
            return -1;
        }
        return 2;
    }
    return 0;
}

// Values go straight into out as they are read, so after a failure it may hold some of the new
// ones; the caller must not go on with it.
bool parse_screensaver_arguments(int count, const char* const* arguments, platform_settings& out,
                                 std::string& error)
{
    // The window must already be known from the environment: --window-id can replace it but cannot
    // switch this parsing on.
    if (out.screensaver_window == 0)
        return true;
    bool speed_given = false;
    bool window_given = false;
    for (int i = 1; i < count;) {
        int taken = take_screensaver_option(count, arguments, i, out, speed_given, window_given,
                                            error);
        if (taken < 0)
            return false;
        if (taken == 0) {
            error = "in a screensaver's window the command line holds only -speed N or "
                    "-speed-step K, --window-id ID, and the screensaver's -root, -window, "
                    "-mono, -install, -fps, -visual V, -delay N; not " +
                    quoted_value(arguments[i]) + (i + 1 < count ? " ..." : "");
            return false;
        }
        // One or two arguments further, never past count, since an option with a value was checked
        // to have one.
        i += taken;
    }
    return true;
}

// A screensaver's window is a window on the desktop.
static const display_entry* screensaver_display()
{
    // The first desktop entry in the table is taken; with none, nullptr is the same as auto.
    for (int i = 0; i < display_count; ++i)
        if (display_table[i].reach == display_reach::desktop)
            return &display_table[i];
    return nullptr;
}

// Always gives false, so that a caller can set the error and return in one statement.
static bool fail(std::string& error, const char* name, const char* value, const char* accepts)
{
    error = std::string(name) + "=" + quoted_value(value) + " is not valid: it accepts " + accepts;
    return false;
}

// parse_settings reads the variables by names of its own, so a new setting must be added here as
// well or check_names refuses it. XSCREENSAVER_WINDOW lacks the prefix and needs no entry.
static const char* const known_names[] = {"PRISMO_ADAPTER", "PRISMO_DISPLAY", "PRISMO_TERMINAL",
                                          "PRISMO_SPEED",   "PRISMO_CLOCK",   "PRISMO_SAVE",
                                          "PRISMO_FIGURES"};

// What each setting takes, in the order of known_names, as --help lists
// them; the man page says more.
static const char* const known_values[] = {"vga, ega or none",
                                           "auto, window, terminal or headless",
                                           "kitty, sixel or symbols",
                                           "pixels per second, or max",
                                           "a fixed time of day, HH:MM:SS.hh",
                                           "a folder to save every finished figure in",
                                           "the number of figures to end after"};
// Both arrays hold pointers, so equal sizes mean equal counts; the order is not checked.
static_assert(sizeof known_values == sizeof known_names, "a value for every setting");

std::string settings_usage()
{
    std::string text;
    // Values line up in one column: the longest name, PRISMO_TERMINAL, has 15 characters and gets
    // 2 spaces. A name longer than 17 would make the unsigned subtraction wrap round.
    for (size_t i = 0; i < sizeof known_names / sizeof known_names[0]; ++i)
        text += "  " + std::string(known_names[i]) +
                std::string(17 - std::strlen(known_names[i]), ' ') + known_values[i] + "\n";
    return text;
}

// name is not ended at length (an "=" usually follows), so the lengths are compared before the
// bytes; a mere beginning of a known name does not match.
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
        // An entry without "=" is taken as a name in full.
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

bool parse_settings(setting_lookup lookup, const char* const* environment, platform_settings& out,
                    std::string& error)
{
    if (!check_names(environment, error))
        return false;
    // Filled in apart from out, which therefore stays as it was when any setting is bad.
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
    // "auto" leaves display at nullptr, just as an unset variable does.
    if (const char* v = value_of(lookup, "PRISMO_DISPLAY"); v && std::strcmp(v, "auto") != 0) {
        s.display = find_display(v);
        if (!s.display)
            return fail(error, "PRISMO_DISPLAY", v, ("auto, " + display_names()).c_str());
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
        // Comes after PRISMO_DISPLAY so as to override it, though a bad value there has already
        // been refused.
        s.display = screensaver_display();
    }
    // Needs the final display, so it follows both settings that choose one. A display that reaches
    // no one runs unlimited; auto, still nullptr here, gets the watched default. PRISMO_SPEED then
    // overrides either.
    s.speed = s.display && s.display->reach == display_reach::no_one ? 0 : default_window_speed;
    if (const char* v = value_of(lookup, "PRISMO_SPEED")) {
        if (!parse_speed(v, s.speed))
            return fail(error, "PRISMO_SPEED", v, speed_accepts);
    }
    if (const char* v = value_of(lookup, "PRISMO_CLOCK")) {
        if (!parse_clock(v, s.clock_hundredths))
            return fail(error, "PRISMO_CLOCK", v,
                        "a time of day HH:MM:SS.hh, 00:00:00.00 to 23:59:59.99");
        // A flag of its own is needed because midnight, 0 hundredths, is a valid fixed time and
        // also the field's default.
        s.clock_fixed = true;
    }
    if (const char* v = value_of(lookup, "PRISMO_SAVE"))
        s.save_dir = v;
    if (const char* v = value_of(lookup, "PRISMO_FIGURES")) {
        // "0" is refused here; no limit is had by leaving the variable unset or empty.
        if (!parse_count(v, 1000000000, s.figures))
            return fail(error, "PRISMO_FIGURES", v, "a number of figures, 1 to 1000000000");
    }
    out = s;
    return true;
}
