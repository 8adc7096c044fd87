// Console output as the VGA edition's runtime gives it: every text ends
// with a line end.
#include "display.h"

#include "text/text.h"

void put_text(const char* text)
{
    console_write(text);
    console_new_line();
}
