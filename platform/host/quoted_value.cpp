#include "quoted_value.h"

#include <cstdint>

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
