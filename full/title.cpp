#include "title.h"

#include <cstdint>

#include "credits.h"
#include "display.h"
#include "print_at.h"

struct title_line {
    int16_t row;
    int16_t column;
};

static const title_line contact_places[contact_line_count] = {
    {8, 27}, {9, 27}, {10, 27}, {11, 31}, {12, 26}};

void show_title()
{
    clear_screen();
    print_at(4, 25, "R A Z E D I D U R E Z O");
    print_at(6, 24, edition_line);
    for (int i = 0; i < contact_line_count; ++i)
        print_at(contact_places[i].row, contact_places[i].column, contact_lines[i]);
    print_at(14, 23, "Press 'P' to pause,");
    print_at(15, 29, "'C' to clear screen,");
    print_at(16, 29, "'B' to toggle background,");
    print_at(17, 29, "ESCape to exit,");
    print_at(18, 29, "any key to begin/resume...");
}
