#include "picture_names.h"

#include <cerrno>
#include <cstdio>

static bool fits(int length, size_t room)
{
    if (length >= 0 && size_t(length) < room)
        return true;
    errno = ENAMETOOLONG;
    return false;
}

bool own_path(picture_path& out, const std::string& folder, const char* program, long number)
{
    int length = std::snprintf(out.text, sizeof out.text, "%s/%s-%05ld.png", folder.c_str(),
                               program, number);
    return fits(length, sizeof out.text);
}

bool hidden_path(picture_path& out, const std::string& folder, const char* program, long number,
                 long pid)
{
    int length = std::snprintf(out.text, sizeof out.text, "%s/.%s-%05ld.png.%ld.part",
                               folder.c_str(), program, number, pid);
    return fits(length, sizeof out.text);
}
