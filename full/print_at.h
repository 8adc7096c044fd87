#pragma once
#include <cstdint>

// Writes text with its first character at row, column (counted from 1);
// the cursor is left behind the last character.
void print_at(int16_t row, int16_t column, const char* text);
