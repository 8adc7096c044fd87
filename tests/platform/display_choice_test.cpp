#include <gtest/gtest.h>

#include <ostream>

#include "displays/display_table.h"

namespace {

struct choice_case {
    const char* name;
    display_kind asked;
    display_situation situation;  // desktop, bare console, standard output a terminal
    display_place shown_on;
};

void PrintTo(const choice_case& c, std::ostream* out)
{
    *out << c.name;
}

class default_display : public testing::TestWithParam<choice_case> {};

TEST_P(default_display, is_the_first_that_can_show_the_screen)
{
    EXPECT_EQ(choose_display(GetParam().asked, GetParam().situation), GetParam().shown_on);
}

constexpr display_kind any = display_kind::automatic;

INSTANTIATE_TEST_SUITE_P(
    table, default_display,
    testing::Values(
        choice_case{"desktop_from_a_terminal", any, {true, false, true}, display_place::window},
        choice_case{"desktop_from_a_launcher", any, {true, false, false}, display_place::window},
        choice_case{"bare_console", any, {false, true, true}, display_place::window},
        choice_case{"ssh_or_server", any, {false, false, true}, display_place::terminal},
        choice_case{"nothing_at_all", any, {false, false, false}, display_place::none},
        choice_case{"window_asked_without_desktop", display_kind::window, {false, false, true},
                    display_place::window},
        choice_case{"terminal_asked_on_a_desktop", display_kind::terminal, {true, false, true},
                    display_place::terminal},
        choice_case{"headless_asked_anywhere", display_kind::headless, {false, false, false},
                    display_place::headless}),
    [](const testing::TestParamInfo<choice_case>& info) { return std::string(info.param.name); });

}  // namespace
