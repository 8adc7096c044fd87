// The PC's character set (code page 437) and Unicode: typed characters in,
// character shapes out.
#pragma once
#include <cstdint>

// The PC character code of a typed Unicode character, or -1 when it has none.
// Below 0x80 a character is its own code; the pictographs that the screen
// shows for the control codes are not typed as those codes (a typed note is
// no Enter key).
int16_t cp437_from_unicode(uint32_t code_point);

// The Unicode character that the PC shows for a character code. Codes below
// 0x20 and 0x7F show as pictographs (0x01 a smiling face, 0x7F a house), the
// way the screen draws them, not as the control characters typed.
uint32_t cp437_to_unicode(uint8_t code);
