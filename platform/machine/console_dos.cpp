// Console output as DOS gives it: the characters and nothing more.
#include "display.h"

#include "text/text.h"

void put_text(const char* text)
{
    console_write(text);
}
