// The settings as any environment may give them. The input is the
// environment itself, NAME=VALUE texts each ended by a 0 byte, as in
// /proc/PID/environ; a setting is looked up in it as getenv does.
//
// What must hold: a refusal is one printable line of bounded length; what
// is accepted is exactly what the settings document, and lies within their
// ranges; a value shown in a message is always printable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/quoted_value.h"
#include "machine/settings.h"

namespace {

std::vector<std::string> entries;

const char* environment_value(const char* name)
{
    size_t length = std::strlen(name);
    for (const std::string& e : entries)
        if (e.size() > length && e.compare(0, length, name) == 0 && e[length] == '=')
            return e.c_str() + length + 1;
    return nullptr;
}

[[noreturn]] void report_finding(const char* what, const std::string& text)
{
    std::fprintf(stderr, "settings: %s: [%s]\n", what, text.c_str());
    std::abort();
}

// Well-formed UTF-8 with no control character: no C0 byte, no DEL, no C1
// character. What a one-line message on a terminal may hold.
bool printable_text(const std::string& text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F)
                return false;
            ++p;
            continue;
        }
        int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        if (length == 0 || (b >= 0xF0 && length != 4) || end - p < length)
            return false;
        uint32_t code_point = b & (0x7Fu >> length);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code_point = (code_point << 6) | (p[i] & 0x3Fu);
        }
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code_point < smallest[length] || code_point > 0x10FFFF ||
            (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point < 0xA0)
            return false;
        p += length;
    }
    return true;
}

// The settings as documented: what each accepts.
const char* const setting_names[] = {"PRISMO_ADAPTER", "PRISMO_DISPLAY",     "PRISMO_TERMINAL",
                                     "PRISMO_SPEED",   "PRISMO_CLOCK",       "PRISMO_SAVE",
                                     "PRISMO_FIGURES", "XSCREENSAVER_WINDOW"};

bool one_of(const char* value, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (!std::strcmp(value, w))
            return true;
    return false;
}

// 1 to 1000000000, in plain decimal digits.
bool count_text(const char* value)
{
    size_t digits = std::strspn(value, "0123456789");
    if (digits == 0 || value[digits] != '\0')
        return false;
    while (*value == '0')
        ++value;
    size_t length = std::strlen(value);
    return length >= 1 && (length < 10 || (length == 10 && !std::strcmp(value, "1000000000")));
}

bool clock_text(const char* v)
{
    auto two = [](const char* p, int max) {
        return p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9' &&
               (p[0] - '0') * 10 + (p[1] - '0') <= max;
    };
    return std::strlen(v) == 11 && v[2] == ':' && v[5] == ':' && v[8] == '.' && two(v, 23) &&
           two(v + 3, 59) && two(v + 6, 59) && two(v + 9, 99);
}

// An X window id: decimal digits, or hexadecimal ones after 0x; 1 to
// 0x1FFFFFFF.
bool window_id_text(const char* value)
{
    bool hex = value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const char* digits = hex ? value + 2 : value;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    size_t length = std::strspn(digits, allowed);
    if (length == 0 || digits[length] != '\0')
        return false;
    while (*digits == '0')
        ++digits;
    if (std::strlen(digits) > 9)
        return false;
    unsigned long long id = std::strtoull(digits, nullptr, hex ? 16 : 10);
    return id >= 1 && id <= 0x1FFFFFFFull;
}

bool documented(const char* name, const char* value)
{
    if (!value || !*value)
        return true;  // unset or empty: the default
    if (!std::strcmp(name, "PRISMO_ADAPTER"))
        return one_of(value, {"vga", "ega", "none"});
    if (!std::strcmp(name, "PRISMO_DISPLAY"))
        return one_of(value, {"auto", "window", "terminal", "headless"});
    if (!std::strcmp(name, "PRISMO_TERMINAL"))
        return one_of(value, {"kitty", "sixel", "symbols"});
    if (!std::strcmp(name, "PRISMO_SPEED"))
        return !std::strcmp(value, "max") || count_text(value);
    if (!std::strcmp(name, "PRISMO_CLOCK"))
        return clock_text(value);
    if (!std::strcmp(name, "PRISMO_FIGURES"))
        return count_text(value);
    if (!std::strcmp(name, "XSCREENSAVER_WINDOW"))
        return window_id_text(value);
    return true;  // PRISMO_SAVE: any folder
}

bool names_known()
{
    for (const std::string& e : entries) {
        if (e.compare(0, 7, "PRISMO_") != 0)
            continue;
        std::string name = e.substr(0, e.find('='));
        bool known = false;
        for (const char* n : setting_names)
            known = known || name == n;
        if (!known)
            return false;
    }
    return true;
}

constexpr size_t longest_message = 400;

bool is_named(const display_entry* display, const char* name)
{
    return display && !std::strcmp(display->name, name);
}

void check_accepted(const platform_settings& s)
{
    const char* speed = environment_value("PRISMO_SPEED");
    const char* save = environment_value("PRISMO_SAVE");
    if (s.adapter != adapter_kind::vga && s.adapter != adapter_kind::ega &&
        s.adapter != adapter_kind::none)
        report_finding("adapter out of range", "");
    if (s.display && s.display != find_display(s.display->name))
        report_finding("display not one of the table's", s.display->name);
    if (s.drawing != terminal_drawing::best && s.drawing != terminal_drawing::kitty &&
        s.drawing != terminal_drawing::sixel && s.drawing != terminal_drawing::symbols)
        report_finding("terminal drawing out of range", "");
    if (s.speed < 0 || s.speed > 1000000000)
        report_finding("speed out of range", std::to_string(s.speed));
    if ((!speed || !*speed) &&
        s.speed != (is_named(s.display, "headless") ? 0 : default_window_speed))
        report_finding("speed is not the default", std::to_string(s.speed));
    if (s.figures < 0 || s.figures > 1000000000)
        report_finding("figure limit out of range", std::to_string(s.figures));
    if (s.clock_hundredths < 0 || s.clock_hundredths >= 24 * 60 * 60 * 100 ||
        (!s.clock_fixed && s.clock_hundredths != 0))
        report_finding("clock out of range", std::to_string(s.clock_hundredths));
    if (s.save_dir != (save ? save : ""))
        report_finding("save folder is not the one given", s.save_dir);
    const char* saver = environment_value("XSCREENSAVER_WINDOW");
    if ((saver && *saver) != (s.screensaver_window != 0) ||
        (s.screensaver_window != 0 && !is_named(s.display, "window")))
        report_finding("a screensaver's window not drawn in", saver ? saver : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    entries.clear();
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t start = 0; start < size;) {
        const void* nul = std::memchr(text + start, 0, size - start);
        size_t end = nul ? size_t(static_cast<const char*>(nul) - text) : size;
        entries.emplace_back(text + start, end - start);
        start = end + 1;
    }
    std::vector<const char*> environment;
    for (const std::string& e : entries)
        environment.push_back(e.c_str());
    environment.push_back(nullptr);

    platform_settings s;
    std::string error;
    bool accepted = parse_settings(environment_value, environment.data(), s, error);
    bool expected = names_known();
    for (const char* n : setting_names)
        expected = expected && documented(n, environment_value(n));
    if (accepted != expected)
        report_finding(accepted ? "accepted what the settings do not document"
                                : "refused a documented value",
                       error);
    if (accepted)
        check_accepted(s);
    else if (error.empty() || error.size() > longest_message || !printable_text(error))
        report_finding("the refusal is not one printable line of bounded length", error);

    for (const std::string& e : entries) {
        std::string shown = quoted_value(e.c_str());
        if (!printable_text(shown) || shown.size() > 4 * 60 + 5)
            report_finding("a quoted value is not printable or too long", shown);
    }
    return 0;
}
