// Who makes the program and how to reach them: the title's middle lines.
#pragma once

constexpr int contact_line_count = 5;

// "(<compiler> <version> version)", naming the toolchain of this build.
extern const char* const edition_line;
extern const char* const contact_lines[contact_line_count];
