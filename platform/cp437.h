// Typed characters as the PC's character set (code page 437) knows them.
#pragma once
#include <cstdint>

// The PC character code of a Unicode character, or -1 when it has none.
int16_t cp437_from_unicode(uint32_t code_point);
