#include "display_table.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

static const display_entry* table_end()
{
    return display_table + display_count;
}

static bool can_be_asked(const display_entry& entry)
{
    return entry.reach != display_reach::nowhere;
}

const display_entry* find_display(const char* name)
{
    for (const display_entry* entry = display_table; entry != table_end(); ++entry)
        if (can_be_asked(*entry) && !std::strcmp(entry->name, name))
            return entry;
    return nullptr;
}

std::string display_names()
{
    std::vector<const char*> names;
    for (const display_entry* entry = display_table; entry != table_end(); ++entry)
        if (can_be_asked(*entry))
            names.push_back(entry->name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

static bool reaches(const display_entry& entry, const display_situation& situation)
{
    switch (entry.reach) {
    case display_reach::page: return true;
    case display_reach::desktop: return situation.desktop || situation.bare_console;
    case display_reach::terminal: return situation.stdout_terminal;
    case display_reach::no_one: return false;
    case display_reach::nowhere: return true;
    }
    return false;
}

static const display_entry* first_reaching(const display_entry* from,
                                           const display_situation& situation)
{
    for (const display_entry* entry = from; entry != table_end(); ++entry)
        if (reaches(*entry, situation))
            return entry;
    return nullptr;
}

const display_entry* default_display(const display_situation& situation)
{
    return first_reaching(display_table, situation);
}

const display_entry* choose_display(const display_entry* asked, const display_situation& situation)
{
    return asked ? asked : default_display(situation);
}

const display_entry* next_display(const display_entry* failed, const display_situation& situation)
{
    const display_entry* next = first_reaching(failed + 1, situation);
    return next && next->reach != display_reach::nowhere ? next : nullptr;
}

static bool names_something(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// A virtual console (/dev/ttyN) with a DRM device we may open: SDL's
// KMS/DRM driver can show a window full screen there.
static bool on_bare_console()
{
    const char* tty = ttyname(STDIN_FILENO);
    if (!tty || std::strncmp(tty, "/dev/tty", 8) != 0 || tty[8] < '0' || tty[8] > '9')
        return false;
    return access("/dev/dri/card0", R_OK | W_OK) == 0;
}

display_situation this_situation()
{
    display_situation s;
    s.desktop = names_something("DISPLAY") || names_something("WAYLAND_DISPLAY");
    s.bare_console = !s.desktop && on_bare_console();
    s.stdout_terminal = isatty(STDOUT_FILENO) == 1;
    return s;
}
