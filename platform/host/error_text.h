// The system's words for an error number, as strerror gives them, on any
// thread (strerror itself may share one buffer between threads).
#pragma once
#include <cstring>
#include <string>

// GNU's strerror_r gives the words, in buffer or not; the POSIX one (the
// browser's C library) puts them in buffer.
inline const char* strerror_words(const char* words, const char*)
{
    return words;
}
inline const char* strerror_words(int, const char* buffer)
{
    return buffer;
}

inline std::string error_text(int error)
{
    char buffer[128] = "";
    return strerror_words(strerror_r(error, buffer, sizeof buffer), buffer);
}
