/*
 * Checks two steps in learning what a terminal can show: judging it from environment variables,
 * and picking its replies to queries out of input that may also hold key presses. In the first
 * half, each case becomes a null-ended array of strings, which goes to detect_terminal together
 * with a drawing choice. In the second half, raw bytes go to read_answers, and the flags, the
 * sixel size and the bytes left over are compared with the case. The tests supply both the
 * variables and the bytes themselves.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "displays/terminal/terminal_kind.h"
#include "displays/terminal/terminal_query.h"

namespace {

struct kind_case {
    const char* name;
    // NAME=value strings without the closing null, which the test adds.
    std::vector<std::string> environment;
    terminal_drawing choice;
    picture_kind picture;
    colour_depth depth;
    // Expected false just where TERM begins with linux, even when another picture kind is chosen.
    bool quarters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// kind_case; failures then show the case's name instead of its raw bytes.
void PrintTo(const kind_case& c, std::ostream* out)
{
    *out << c.name;
}

class terminal_environment : public testing::TestWithParam<kind_case> {};

TEST_P(terminal_environment, tells_what_the_terminal_shows_best)
{
    const kind_case& c = GetParam();
    std::vector<const char*> environment;
    // The loop variable must be a reference: c_str() points into the case's own strings, and
    // pointers into a copy would dangle after each turn.
    for (const std::string& e : c.environment)
        environment.push_back(e.c_str());
    // No count is passed along, so this null marks the end. For nothing_known it is the sole
    // element.
    environment.push_back(nullptr);
    terminal_kind kind = detect_terminal(c.choice, environment.data());
    // As plain ints, the enum values print readably when a check fails.
    EXPECT_EQ(int(kind.picture), int(c.picture));
    EXPECT_EQ(int(kind.depth), int(c.depth));
    EXPECT_EQ(kind.quarters, c.quarters);
}

constexpr terminal_drawing best = terminal_drawing::best;
constexpr picture_kind symbols = picture_kind::symbols;
constexpr picture_kind sixel = picture_kind::sixel;
constexpr picture_kind kitty = picture_kind::kitty;
constexpr colour_depth direct = colour_depth::direct;
constexpr colour_depth c256 = colour_depth::indexed_256;
constexpr colour_depth console = colour_depth::linux_console;

// Similar names expect different depths: xterm gives 256 colours and xterm-256color direct ones
// even without COLORTERM, while tmux-256color gets direct colours only with COLORTERM=truecolor.
INSTANTIATE_TEST_SUITE_P(
    table, terminal_environment,
    testing::Values(
        kind_case{"kitty", {"TERM=xterm-kitty"}, best, kitty, direct, true},
        kind_case{"truecolor_xterm",
                  {"TERM=xterm-256color", "COLORTERM=truecolor"},
                  best,
                  symbols,
                  direct,
                  true},
        kind_case{"plain_xterm", {"TERM=xterm"}, best, symbols, c256, true},
        kind_case{"tmux",
                  {"TERM=tmux-256color", "TMUX=/tmp/tmux-0/default,1,0"},
                  best,
                  symbols,
                  c256,
                  true},
        kind_case{"tmux_truecolor",
                  {"TERM=tmux-256color", "COLORTERM=truecolor"},
                  best,
                  symbols,
                  direct,
                  true},
        // The Linux console: half blocks, its own colours set to the picture's,
        // whatever COLORTERM says (the console shows 24-bit colours in its 16).
        kind_case{"linux_console", {"TERM=linux"}, best, symbols, console, false},
        kind_case{"linux_console_truecolor",
                  {"TERM=linux", "COLORTERM=truecolor"},
                  best,
                  symbols,
                  console,
                  false},
        kind_case{"linux_console_variant", {"TERM=linux-16color"}, best, symbols, console, false},
        kind_case{"foot", {"TERM=foot"}, best, sixel, c256, true},
        kind_case{
            "wezterm", {"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, best, sixel, direct, true},
        kind_case{"vt340", {"TERM=vt340"}, best, sixel, c256, true},
        kind_case{"nothing_known", {}, best, symbols, c256, true},
        // A choice overrides the picture kind, not the colours or glyphs.
        kind_case{"kitty_chosen", {"TERM=linux"}, terminal_drawing::kitty, kitty, console, false},
        kind_case{
            "sixel_chosen", {"TERM=xterm-256color"}, terminal_drawing::sixel, sixel, direct, true},
        kind_case{"symbols_chosen",
                  {"TERM=xterm-kitty"},
                  terminal_drawing::symbols,
                  symbols,
                  direct,
                  true}));

// Only xterm, which names itself in XTERM_VERSION, and the DEC terminals
// are known to lay sixels over older ones; foot and WezTerm replace cells.
TEST(terminal_environment, knows_where_images_lie_in_layers)
{
    struct layers_case {
        // Needs at least one entry, since a failure prints the first to identify the case.
        std::vector<const char*> environment;
        terminal_drawing choice;
        bool layers;
    };
    // The choice counts as well as the terminal: the same XTERM_VERSION entry expects layers with
    // sixel chosen and none with best.
    const layers_case cases[] = {
        {{"TERM=xterm-256color", "XTERM_VERSION=XTerm(379)"}, terminal_drawing::sixel, true},
        {{"TERM=vt340"}, terminal_drawing::best, true},
        {{"TERM=foot"}, terminal_drawing::best, false},
        {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, terminal_drawing::best, false},
        {{"TERM=xterm-kitty"}, terminal_drawing::best, false},
        {{"TERM=xterm-256color"}, terminal_drawing::kitty, false},
        {{"TERM=xterm-256color", "XTERM_VERSION=XTerm(379)"}, terminal_drawing::best, false},
    };
    for (const layers_case& c : cases) {
        std::vector<const char*> environment = c.environment;
        environment.push_back(nullptr);
        EXPECT_EQ(detect_terminal(c.choice, environment.data()).image_layers, c.layers)
            << c.environment[0];
    }
}

// A name merely starting like a variable is not it.
TEST(terminal_environment, reads_whole_names_only)
{
    // The lookalike comes first, so matching on the prefix TERM alone would meet linux before the
    // real value.
    const char* environment[] = {"TERMINAL=linux", "TERM=xterm-kitty", nullptr};
    terminal_kind kind = detect_terminal(terminal_drawing::best, environment);
    EXPECT_EQ(int(kind.picture), int(picture_kind::kitty));
    EXPECT_TRUE(kind.quarters);
}

// ---- the terminal's answers ----

struct answers_case {
    const char* name;
    std::string bytes;
    // done needs the attributes reply, the one ending in c; a size reply alone leaves it false.
    // sixel is true when 4 is among the attributes.
    bool done, sixel;
    // Both stay 0 unless a complete size reply reports success, with status 0 after the 2.
    int sixel_w, sixel_h;
    std::string keys;  // what is left for the keys
};

void PrintTo(const answers_case& c, std::ostream* out)
{
    *out << c.name;
}

class terminal_answers_read : public testing::TestWithParam<answers_case> {};

TEST_P(terminal_answers_read, take_the_answers_and_leave_the_keys)
{
    const answers_case& c = GetParam();
    // Starts from zeros, so a field no reply fills compares equal to the zeros in the table.
    terminal_answers found{false, false, 0, 0};
    // read_answers is not told this size, so the bytes a case leaves over must fit.
    char rest[512];
    int rest_count = 0;
    bool done = read_answers(c.bytes.data(), int(c.bytes.size()), found, rest, rest_count);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(found.sixel, c.sixel);
    EXPECT_EQ(found.sixel_w, c.sixel_w);
    EXPECT_EQ(found.sixel_h, c.sixel_h);
    // Built from the count, as the leftover bytes need not end in a null.
    EXPECT_EQ(std::string(rest, size_t(rest_count)), c.keys);
}

// In keys_around the reply is cut from the middle, and x, the up arrow's sequence and the space
// close up in order. In cut_off the unfinished reply comes back whole as key bytes, and its 800 is
// not recorded. In attributes_not_yet the size reply is complete, so 800 by 600 is kept and
// nothing is left over, yet done is false.
INSTANTIATE_TEST_SUITE_P(
    table, terminal_answers_read,
    testing::Values(
        answers_case{"xterm_vt340", "\033[?2;0;1000;1000S\033[?63;1;2;4;6;9;15;22c", true, true,
                     1000, 1000, ""},
        answers_case{"no_sixels", "\033[?1;2c", true, false, 0, 0, ""},
        answers_case{"graphics_refused", "\033[?2;3;0S\033[?62;4c", true, true, 0, 0, ""},
        answers_case{"keys_around", "x\033[A\033[?62;4c ", true, true, 0, 0, "x\033[A "},
        answers_case{"huge", "\033[?2;0;65535;65535S\033[?62;4c", true, true, 65535, 65535, ""},
        answers_case{"cut_off", "\033[?2;0;800;6", false, false, 0, 0, "\033[?2;0;800;6"},
        answers_case{"lone_escape", "\033", false, false, 0, 0, "\033"},
        answers_case{"attributes_not_yet", "\033[?2;0;800;600S", false, false, 800, 600, ""}));

}  // namespace
