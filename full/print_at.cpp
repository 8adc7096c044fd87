#include "print_at.h"

#include "display.h"

void print_at(int16_t row, int16_t column, const char* text)
{
    set_cursor(int16_t(row - 1), int16_t(column - 1));
    put_text(text);
}
