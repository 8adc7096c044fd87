/*
 * Checks which display is picked for the surroundings the program finds itself in, and which one
 * is tried next. choose_display takes the display asked for, or null for an automatic choice, and
 * next_display goes on from its answer. One table of cases feeds both tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "displays/display_table.h"

namespace {

struct choice_case {
    const char* name;
    const char* asked;            // nullptr: auto
    display_situation situation;  // desktop, bare console, standard output a terminal
    const char* shown_on;
    // Rows that ask for a display leave this nullptr, and the fallback test passes over them.
    const char* fallen_back_on;  // when shown_on cannot open; nullptr: nothing
};

void PrintTo(const choice_case& c, std::ostream* out)
{
    *out << c.name;
}

const char* name_of(const display_entry* entry)
{
    // A null entry stays a null name, which EXPECT_STREQ accepts as equal to nullptr, so "no
    // fallback" is checked like a name.
    return entry ? entry->name : nullptr;
}

class display_choice : public testing::TestWithParam<choice_case> {};

TEST_P(display_choice, is_the_first_that_can_show_the_screen)
{
    // The name in a row has to be one that find_display knows: an unknown one gives nullptr, which
    // means the automatic choice.
    const display_entry* asked = GetParam().asked ? find_display(GetParam().asked) : nullptr;
    const display_entry* chosen = choose_display(asked, GetParam().situation);
    EXPECT_STREQ(name_of(chosen), GetParam().shown_on);
}

// Only a default falls back, and only on a display that can show here.
TEST_P(display_choice, falls_back_on_the_next_that_can_show)
{
    if (GetParam().asked)
        return;
    const display_entry* chosen = choose_display(nullptr, GetParam().situation);
    EXPECT_STREQ(name_of(next_display(chosen, GetParam().situation)), GetParam().fallen_back_on);
}

// From a launcher, standard output is no terminal, so the window has nothing to fall back on. A
// display that was asked for is kept even where it cannot show, as with the window on a machine
// without a desktop.
INSTANTIATE_TEST_SUITE_P(
    table, display_choice,
    testing::Values(
        choice_case{"desktop_from_a_terminal", nullptr, {true, false, true}, "window", "terminal"},
        choice_case{"desktop_from_a_launcher", nullptr, {true, false, false}, "window", nullptr},
        choice_case{"bare_console", nullptr, {false, true, true}, "window", "terminal"},
        choice_case{"ssh_or_server", nullptr, {false, false, true}, "terminal", nullptr},
        choice_case{"nothing_at_all", nullptr, {false, false, false}, "none", nullptr},
        choice_case{
            "window_asked_without_desktop", "window", {false, false, true}, "window", nullptr},
        choice_case{
            "terminal_asked_on_a_desktop", "terminal", {true, false, true}, "terminal", nullptr},
        choice_case{
            "headless_asked_anywhere", "headless", {false, false, false}, "headless", nullptr}),
    [](const testing::TestParamInfo<choice_case>& info) { return std::string(info.param.name); });

TEST(display_table, names_the_displays_that_can_be_asked_for)
{
    EXPECT_EQ(display_names(), "window, terminal or headless");
    EXPECT_EQ(find_display("none"), nullptr) << "stands in where nothing can show, never asked";
    EXPECT_EQ(find_display("Window"), nullptr);
}

}  // namespace
