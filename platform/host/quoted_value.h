// A value as it may be shown in a one-line message: in double quotes,
// control characters and stray bytes escaped, cut to about 60 characters.
#pragma once
#include <string>

std::string quoted_value(const char* value);
