// The calls that write the title screen, as the recording platform logs
// them: the same in both editions but for the edition line's column and
// the prompt's last word.
#pragma once
#include <string>
#include <vector>

#include "credits.h"

inline std::vector<std::string> title_calls(int edition_column, const char* prompt)
{
    struct line {
        int row, column;
        std::string text;
    };
    const line lines[] = {
        {4, 25, "R A Z E D I D U R E Z O"},   {6, edition_column, edition_line},
        {8, 27, contact_lines[0]},            {9, 27, contact_lines[1]},
        {10, 27, contact_lines[2]},           {11, 31, contact_lines[3]},
        {12, 26, contact_lines[4]},           {14, 23, "Press 'P' to pause,"},
        {15, 29, "'C' to clear screen,"},     {16, 29, "'B' to toggle background,"},
        {17, 29, "ESCape to exit,"},          {18, 29, prompt},
    };
    std::vector<std::string> calls = {"clear_screen"};
    for (const line& l : lines) {
        calls.push_back("set_cursor " + std::to_string(l.row - 1) + " " +
                        std::to_string(l.column - 1));
        calls.push_back("put_text " + l.text);
    }
    return calls;
}
