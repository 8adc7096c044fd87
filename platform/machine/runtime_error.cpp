/*
 * Formats the message, module and segment:offset into one line, cut at 159 characters, shows it on
 * the console and ends the run through end_on_words.
 */
#include "runtime_error.h"

#include <cstdio>

#include "ending.h"
#include "text/text.h"
#include "video_mode.h"

void runtime_error(const char* message, const char* module, uint16_t segment, uint16_t offset)
{
    char line[160];
    std::snprintf(line, sizeof line, "%s in module %-8.8s at address %04X:%04X", message, module,
                  segment, offset);
    console_new_line();
    console_write(line);
    console_new_line();
    end_on_words(0, refusal_explained(), "Hit any key to return to system");
}
