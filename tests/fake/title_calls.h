// The calls that write the title screen, as the recording platform logs
// them: both editions write it at the same places, whether through
// print_at or set_cursor and put_text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "title_lines.h"

inline std::vector<std::string> title_calls(int16_t edition_column, const char* prompt)
{
    const title_lines title = make_title_lines(edition_column, prompt);
    std::vector<std::string> calls = {"clear_screen"};
    for (const title_line& line : title.lines) {
        calls.push_back("set_cursor " + std::to_string(line.row - 1) + " " +
                        std::to_string(line.column - 1));
        calls.push_back("put_text " + std::string(line.text));
    }
    return calls;
}
