#include "title.h"

#include "display.h"
#include "print_at.h"
#include "title_lines.h"

void show_title()
{
    const title_lines title = make_title_lines(24, "any key to begin/resume...");
    clear_screen();
    for (const title_line& line : title.lines)
        print_at(line.row, line.column, line.text);
}
