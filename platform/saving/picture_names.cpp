/*
 * Formats picture names and paths from a number, and parses the number back out of a name. Both
 * path makers share one length check, which sets errno when they fail. Parsing ignores digit
 * width, so 0 can mean only "no number here".
 */
#include "picture_names.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

// Five digits at least, as many as the number needs beyond them.
#define PICTURE_NUMBER "%05" PRId64

// snprintf returns the length without the terminating null, so a length equal to room was already
// cut short.
static bool fits(int length, size_t room)
{
    if (length >= 0 && size_t(length) < room)
        return true;
    errno = ENAMETOOLONG;
    return false;
}

bool own_path(picture_path& out, const std::string& folder, const char* program, int64_t number)
{
    int length = std::snprintf(out.text, sizeof out.text, "%s/%s-" PICTURE_NUMBER ".png",
                               folder.c_str(), program, number);
    return fits(length, sizeof out.text);
}

bool hidden_path(picture_path& out, const std::string& folder, const char* program, int64_t number,
                 long pid)
{
    int length = std::snprintf(out.text, sizeof out.text, "%s/.%s-" PICTURE_NUMBER ".png.%ld.part",
                               folder.c_str(), program, number, pid);
    return fits(length, sizeof out.text);
}

std::string picture_name(const char* stem, int64_t number)
{
    char digits[24];  // the last number's 19, and a sign no picture has
    std::snprintf(digits, sizeof digits, PICTURE_NUMBER, number);
    return std::string(stem) + "-" + digits + ".png";
}

int64_t number_in_name(const char* name, const char* stem)
{
    size_t stem_length = std::strlen(stem);
    if (std::strncmp(name, stem, stem_length) != 0 || name[stem_length] != '-')
        return 0;
    const char* digit = name + stem_length + 1;
    const char* end = digit;
    while (*end >= '0' && *end <= '9')
        ++end;
    // With stem "prismo", "prismo-shot-00001.png" stops here: no digit follows the dash.
    if (end == digit || std::strcmp(end, ".png") != 0)
        return 0;
    int64_t number = 0;
    for (; digit < end; ++digit) {
        int value = *digit - '0';
        // Tested before multiplying, so nothing overflows: after 922337203685477580 a final 7
        // passes, an 8 gives 0.
        if (number > (last_picture_number - value) / 10)
            return 0;
        number = number * 10 + value;
    }
    return number;
}
