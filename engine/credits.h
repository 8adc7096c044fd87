// Who makes the programs and how to reach them: the title's middle lines,
// the same in both editions. Header-only, so that the VGA edition takes
// them as it takes the engine's other shared values, without its code.
#pragma once

#include "version.h"

#define PRISMO_STR2(x) #x
#define PRISMO_STR(x) PRISMO_STR2(x)
#if defined(__clang__)
#define PRISMO_COMPILER                                                                  \
    "Clang " PRISMO_STR(__clang_major__) "." PRISMO_STR(__clang_minor__) "." PRISMO_STR( \
        __clang_patchlevel__)
#elif defined(__GNUC__)
#define PRISMO_COMPILER \
    "GCC " PRISMO_STR(__GNUC__) "." PRISMO_STR(__GNUC_MINOR__) "." PRISMO_STR(__GNUC_PATCHLEVEL__)
#else
#define PRISMO_COMPILER "C++ " PRISMO_STR(__cplusplus)
#endif

constexpr int contact_line_count = 5;

// "(<compiler> <version> version)", naming the toolchain of this build.
inline constexpr const char* edition_line = "(" PRISMO_COMPILER " version)";

inline constexpr const char* contact_lines[contact_line_count] = {
    "by the prismo developers",
    "Source: the prismo repository",
    "Free software, MIT licence",
    ("Version " PRISMO_VERSION),  // one line, joined on purpose
    "Report problems on its issue tracker",
};

#undef PRISMO_COMPILER
#undef PRISMO_STR
#undef PRISMO_STR2
