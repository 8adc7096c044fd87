// Console output as the VGA edition's runtime gives it: every text ends
// with a line end.
#include "display.h"

#include "text/console.h"
#include "start.h"

void put_text(const char* text)
{
    ensure_session();
    console_write(text);
    console_new_line();
}
