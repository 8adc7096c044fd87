// Console output as DOS gives it: the characters and nothing more.
#include "display.h"

#include "text/console.h"
#include "start.h"

void put_text(const char* text)
{
    ensure_session();
    console_write(text);
}
