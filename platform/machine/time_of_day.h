// The time of day as the DOS clock keeps it.
#pragma once
#include <cstdint>

// Local time, or PRISMO_CLOCK when it is fixed, in hundredths of a second.
int32_t hundredths_since_midnight();
