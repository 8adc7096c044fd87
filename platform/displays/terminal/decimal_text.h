// Numbers written out in decimal, for the escape sequences the terminal
// display sends (cursor moves, colours, image sizes), without formatting
// or allocating per number.
#pragma once
#include <cstdint>
#include <string>

inline int decimal_digits(uint32_t n, char digits[10])
{
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    return count;  // in reverse order
}

inline void append_decimal(std::string& out, uint32_t n)
{
    char digits[10];
    for (int count = decimal_digits(n, digits); count > 0;)
        out += digits[--count];
}

inline void append_decimal(char*& at, uint32_t n)
{
    char digits[10];
    for (int count = decimal_digits(n, digits); count > 0;)
        *at++ = digits[--count];
}
