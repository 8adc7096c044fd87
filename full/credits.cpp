#include "credits.h"

#define PRISMO_STR2(x) #x
#define PRISMO_STR(x) PRISMO_STR2(x)

#if defined(__clang__)
#define PRISMO_COMPILER                                                     \
    "Clang " PRISMO_STR(__clang_major__) "." PRISMO_STR(__clang_minor__) "." \
        PRISMO_STR(__clang_patchlevel__)
#elif defined(__GNUC__)
#define PRISMO_COMPILER                                                 \
    "GCC " PRISMO_STR(__GNUC__) "." PRISMO_STR(__GNUC_MINOR__) "." PRISMO_STR( \
        __GNUC_PATCHLEVEL__)
#else
#define PRISMO_COMPILER "C++ " PRISMO_STR(__cplusplus)
#endif

#ifndef PRISMO_VERSION
#define PRISMO_VERSION "unknown"
#endif

const char* const edition_line = "(" PRISMO_COMPILER " version)";

const char* const contact_lines[contact_line_count] = {
    "by the prismo developers",
    "Source: the prismo repository",
    "Free software, MIT licence",
    ("Version " PRISMO_VERSION),  // one line, joined on purpose
    "Report problems on its issue tracker",
};
