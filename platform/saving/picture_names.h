// The names a saved picture goes by in the save folder: its own,
// "<program>-NNNNN.png", and the hidden one it is written under first,
// ".<program>-NNNNN.png.<pid>.part", which viewers and the numbering pass
// over. Made in fixed buffers, so that any thread may make them without
// allocating.
#pragma once
#include <string>

struct picture_path {
    char text[4096];  // the longest path the system takes
};

// False, errno ENAMETOOLONG, when the path would not fit.
bool own_path(picture_path& out, const std::string& folder, const char* program, long number);
bool hidden_path(picture_path& out, const std::string& folder, const char* program, long number,
                 long pid);
