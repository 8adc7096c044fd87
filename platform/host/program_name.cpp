#include "program_name.h"

extern "C" char* program_invocation_short_name;

const char* program_name()
{
    return program_invocation_short_name;
}
