// The title screen, line by line: the same in both editions but for the
// column of the edition line and the last text of the prompt, which each
// edition gives. Header-only, like credits.h, so that the VGA edition
// writes the same title without the engine's code.
#pragma once
#include <cstdint>

#include "credits.h"

// A line of the title, its first character at row, column (counted from 1).
struct title_line {
    int16_t row;
    int16_t column;
    const char* text;
};

constexpr int title_line_count = 12;

struct title_lines {
    title_line lines[title_line_count];
};

// The title's lines from top to bottom, in the order they are written.
constexpr title_lines make_title_lines(int16_t edition_column, const char* prompt)
{
    static_assert(contact_line_count == 5, "the title has room for five contact lines");
    return title_lines{{
        {4, 25, "R A Z E D I D U R E Z O"},
        {6, edition_column, edition_line},
        {8, 27, contact_lines[0]},
        {9, 27, contact_lines[1]},
        {10, 27, contact_lines[2]},
        {11, 31, contact_lines[3]},
        {12, 26, contact_lines[4]},
        {14, 23, "Press 'P' to pause,"},
        {15, 29, "'C' to clear screen,"},
        {16, 29, "'B' to toggle background,"},
        {17, 29, "ESCape to exit,"},
        {18, 29, prompt},
    }};
}
