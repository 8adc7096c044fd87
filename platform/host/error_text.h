// The system's words for an error number, as strerror gives them, on any
// thread (strerror itself may share one buffer between threads).
#pragma once
#include <cstring>
#include <string>

inline std::string error_text(int error)
{
    char buffer[128];
    return strerror_r(error, buffer, sizeof buffer);  // GNU: the words, in buffer or not
}
