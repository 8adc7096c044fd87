/*
 * Checks how settings are read from the environment and from a screensaver's command line, without
 * touching the real environment. Each test fills a map, and parse_settings asks for values through
 * a lookup function that reads it; a separate list of NAME=value entries, or null, is what it
 * checks for unknown names. Good input is judged by the fields of platform_settings, bad input by
 * the false returned and by what the error line contains. The command line is parsed second, into
 * the same settings, so its options override the environment's.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "host/quoted_value.h"
#include "machine/settings.h"

namespace {

// Shared by all the tests here. Each assigns it afresh before parsing, so nothing carries over
// from one to the next.
std::map<std::string, std::string> environment;

// Behaves like getenv: null for a name that is absent, an empty string for one set to nothing. The
// pointer refers to the string in the map and holds only until that entry is changed or the map
// replaced.
const char* lookup(const char* name)
{
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

TEST(settings, defaults_are_a_vga_on_the_display_found_at_period_speed)
{
    environment = {};
    platform_settings s;
    std::string error;
    // The null in place of the list means that no names are checked, only the values that lookup
    // gives.
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error));
    EXPECT_EQ(s.adapter, adapter_kind::vga);
    EXPECT_EQ(s.display, nullptr);
    EXPECT_EQ(s.speed, default_window_speed);
    EXPECT_FALSE(s.clock_fixed);
    EXPECT_EQ(s.figures, 0);
    EXPECT_TRUE(s.save_dir.empty());
}

TEST(settings, headless_draws_at_full_speed_unless_told)
{
    environment = {{"PRISMO_DISPLAY", "headless"}};
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error));
    // Speed 0 stands for no limit, the same value that the word max gives.
    EXPECT_EQ(s.speed, 0);
    // The display stays headless, so this shows that a speed given outright wins over the one the
    // display implies.
    environment["PRISMO_SPEED"] = "5000";
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error));
    EXPECT_EQ(s.speed, 5000);
}

TEST(settings, reads_every_good_value)
{
    environment = {{"PRISMO_ADAPTER", "ega"},       {"PRISMO_SPEED", "max"},
                   {"PRISMO_CLOCK", "23:59:58.99"}, {"PRISMO_SAVE", "/tmp/x"},
                   {"PRISMO_FIGURES", "12"},        {"PRISMO_DISPLAY", ""}};
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error)) << error;
    EXPECT_EQ(s.adapter, adapter_kind::ega);
    EXPECT_EQ(s.display, nullptr) << "empty is unset";
    EXPECT_EQ(s.speed, 0);
    EXPECT_TRUE(s.clock_fixed);
    // The time of day counted in hundredths of a second: 23:59:58 is 86398 seconds, which makes
    // 8639899 with the 99 added.
    EXPECT_EQ(s.clock_hundredths, ((23 * 60 + 59) * 60 + 58) * 100 + 99);
    EXPECT_EQ(s.save_dir, "/tmp/x");
    EXPECT_EQ(s.figures, 12);
}

struct bad_case {
    const char* name;
    const char* value;
};

// Shown by name in the test list.
void PrintTo(const bad_case& c, std::ostream* out)
{
    *out << c.name << "=" << c.value;
}

class bad_setting : public testing::TestWithParam<bad_case> {};

// Only one variable is set in each case, so the refusal can come from nothing else. The message
// must name the variable and say what would be accepted.
TEST_P(bad_setting, is_refused_with_its_name_and_what_it_accepts)
{
    environment = {{GetParam().name, GetParam().value}};
    platform_settings s;
    std::string error;
    EXPECT_FALSE(parse_settings(lookup, nullptr, s, error));
    EXPECT_NE(error.find(GetParam().name), std::string::npos) << error;
    EXPECT_NE(error.find("accepts"), std::string::npos) << error;
}

// Besides plain nonsense, the table holds values just past a limit, such as 1000000001, and
// numbers too long for 64 bits, which must be refused and not wrap round into the range. For a
// window, leading spaces, signs and trailing letters are refused, as are zero and a bare 0x.
INSTANTIATE_TEST_SUITE_P(
    table, bad_setting,
    testing::Values(bad_case{"PRISMO_ADAPTER", "cga"}, bad_case{"PRISMO_DISPLAY", "tty"},
                    bad_case{"PRISMO_TERMINAL", "ascii"}, bad_case{"PRISMO_SPEED", "0"},
                    bad_case{"PRISMO_SPEED", "-4"}, bad_case{"PRISMO_SPEED", "fast"},
                    bad_case{"PRISMO_SPEED", "12x"}, bad_case{"PRISMO_CLOCK", "24:00:00.00"},
                    bad_case{"PRISMO_CLOCK", "12:00"}, bad_case{"PRISMO_CLOCK", "12:60:00.00"},
                    bad_case{"PRISMO_FIGURES", "0"},
                    bad_case{"PRISMO_FIGURES", "99999999999999999999"},
                    bad_case{"PRISMO_FIGURES", "1000000001"},
                    bad_case{"PRISMO_SPEED", "1000000001"},
                    bad_case{"XSCREENSAVER_WINDOW", "window"}, bad_case{"XSCREENSAVER_WINDOW", "0"},
                    bad_case{"XSCREENSAVER_WINDOW", "0x"}, bad_case{"XSCREENSAVER_WINDOW", "0x0"},
                    bad_case{"XSCREENSAVER_WINDOW", "12x"}, bad_case{"XSCREENSAVER_WINDOW", "-5"},
                    bad_case{"XSCREENSAVER_WINDOW", " 5"}, bad_case{"XSCREENSAVER_WINDOW", "0x12g"},
                    bad_case{"XSCREENSAVER_WINDOW", "1e3"}, bad_case{"XSCREENSAVER_WINDOW", "0xx1"},
                    bad_case{"XSCREENSAVER_WINDOW", "0x20000000"},
                    bad_case{"XSCREENSAVER_WINDOW", "99999999999999999999999"}),
    [](const testing::TestParamInfo<bad_case>& info) {
        // The same variable occurs many times, and test names must be unique, so the index is
        // added. The values are left out because they hold characters that a test name may not.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// What a refusal says must fit on one line of the user's terminal and
// never send it anything but text, whatever the value holds.
struct shown_case {
    const char* label;
    std::string value;
    // The quotes are part of the expected text, so a value that was cut short or run into its
    // surroundings would not match.
    const char* shown;  // what must stand in the message
};

void PrintTo(const shown_case& c, std::ostream* out)
{
    *out << c.label;
}

class refusal_text : public testing::TestWithParam<shown_case> {};

TEST_P(refusal_text, is_one_quoted_line_of_plain_text)
{
    environment = {{"PRISMO_SPEED", GetParam().value}};
    platform_settings s;
    std::string error;
    ASSERT_FALSE(parse_settings(lookup, nullptr, s, error));
    // Read as unsigned, since a plain char may be negative for bytes above 0x7F and would then
    // fail the comparison. Such bytes pass here, and the expected text decides which of them may
    // stay.
    for (unsigned char c : error)
        EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "control byte " << int(c) << " in: " << error;
    // Holds for the value of 100000 characters too, so a long value has to be cut before it goes
    // into the message.
    EXPECT_LT(error.size(), 200u) << error;
    EXPECT_NE(error.find(GetParam().shown), std::string::npos) << error;
    EXPECT_NE(error.find("1 to 1000000000"), std::string::npos) << "names its range: " << error;
}

// The bytes c2 9b are the UTF-8 form of a control character and must be escaped like the lone ff,
// while c3 a9 is a letter and stays. The literal is split after \x9b because a hex escape takes in
// all the hex digits that follow, and the 1 would become part of it.
INSTANTIATE_TEST_SUITE_P(
    table, refusal_text,
    testing::Values(
        shown_case{"newline", "12\n34", "\"12\\n34\""},
        shown_case{"escape_sequence", "\x1b[2J\x1b[31mred", "\"\\x1b[2J\\x1b[31mred\""},
        shown_case{"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        shown_case{"c1_control_and_stray_byte",
                   "\xc2\x9b"
                   "1\xff",
                   "\"\\xc2\\x9b1\\xff\""},
        shown_case{"letters_beyond_ascii_kept", "schnell\xc3\xa9", "\"schnell\xc3\xa9\""},
        shown_case{"hundred_kilobytes_cut", std::string(100000, 'x'),
                   "=\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"..."}),
    [](const testing::TestParamInfo<shown_case>& info) { return std::string(info.param.label); });

struct name_case {
    const char* label;
    // Entries in the form of environ, name and value in one string. The closing null is added by
    // the test.
    std::vector<const char*> environment;
    bool accepted;
};

void PrintTo(const name_case& c, std::ostream* out)
{
    *out << c.label;
}

class setting_names : public testing::TestWithParam<name_case> {};

TEST_P(setting_names, a_prismo_name_that_is_no_setting_is_refused)
{
    // With no values to look up, a refusal can come only from the names in the list.
    environment = {};
    // A copy, since the parameter is const and the list needs a null at its end, as environ has.
    std::vector<const char*> list = GetParam().environment;
    list.push_back(nullptr);
    platform_settings s;
    std::string error;
    EXPECT_EQ(parse_settings(lookup, list.data(), s, error), GetParam().accepted) << error;
    if (!GetParam().accepted) {
        EXPECT_NE(error.find("is not a setting"), std::string::npos) << error;
        // The message must offer the known names, so that a misspelling can be put right from the
        // message alone.
        EXPECT_NE(error.find("PRISMO_FIGURES"), std::string::npos) << "names the known ones";
        EXPECT_NE(error.find("PRISMO_ADAPTER"), std::string::npos) << "names the known ones";
    }
}

// PRISMO_SPEEDS begins with a known name, so the whole name has to be compared and not just its
// start. An entry with no equals sign is still checked, a known name with an empty value is
// accepted, and the prefix counts only in capitals and with its underscore.
INSTANTIATE_TEST_SUITE_P(
    table, setting_names,
    testing::Values(
        name_case{"known_ones",
                  {"HOME=/root", "PRISMO_SPEED=5", "PRISMO_FIGURES=", "PRISMO_SAVE=x"},
                  true},
        name_case{"other_prefixes", {"PRISMOX=1", "MY_PRISMO_SPEED=2", "prismo_speed=3"}, true},
        name_case{"misspelling", {"PRISMO_SPEED=5", "PRISMO_FIGURE=3"}, false},
        name_case{"prefix_only", {"PRISMO_=1"}, false},
        name_case{"longer_name", {"PRISMO_SPEEDS=1"}, false},
        name_case{"no_equals_sign", {"PRISMO_COLOUR"}, false}),
    [](const testing::TestParamInfo<name_case>& info) { return std::string(info.param.label); });

struct window_case {
    const char* value;
    uint32_t id;
};

void PrintTo(const window_case& c, std::ostream* out)
{
    *out << "XSCREENSAVER_WINDOW=" << c.value;
}

class screensaver_window : public testing::TestWithParam<window_case> {};

// Whatever the user's own settings say about the display, a screensaver's
// window is drawn in at the watched speed.
TEST_P(screensaver_window, is_the_display_at_the_watched_speed)
{
    // The two variables contradict each other on purpose. Headless alone would give speed 0, so
    // the speed checked below shows that the window won throughout.
    environment = {{"XSCREENSAVER_WINDOW", GetParam().value}, {"PRISMO_DISPLAY", "headless"}};
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error)) << error;
    EXPECT_EQ(s.screensaver_window, GetParam().id);
    // An ASSERT, because the next line follows the pointer.
    ASSERT_NE(s.display, nullptr);
    EXPECT_STREQ(s.display->name, "window");
    EXPECT_EQ(s.speed, default_window_speed);
}

// The first two are the same window in decimal and in hex. 0x1fffffff is the largest accepted: the
// next number, 0x20000000, is among the refused values of bad_setting.
INSTANTIATE_TEST_SUITE_P(table, screensaver_window,
                         testing::Values(window_case{"12582919", 12582919u},
                                         window_case{"0xc00007", 0xc00007u},
                                         window_case{"0XC0000A", 0xc0000au},
                                         window_case{"0x1fffffff", 0x1fffffffu},
                                         window_case{"007", 7u}),
                         [](const testing::TestParamInfo<window_case>& info) {
                             return "case_" + std::to_string(info.index);
                         });

// An empty variable counts as unset, unlike a window of 0, which is refused.
TEST(settings, without_a_screensaver_window_none_is_named)
{
    environment = {{"XSCREENSAVER_WINDOW", ""}};
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error)) << error;
    EXPECT_EQ(s.screensaver_window, 0u);
    EXPECT_EQ(s.display, nullptr);
}

// One command line and its outcome. Which of the later fields count depends on accepted: speed and
// window if it is true, refusal if not.
struct arguments_case {
    const char* label;
    bool in_screensaver;
    std::vector<const char*> arguments;  // after the program's name
    bool accepted;
    int64_t speed;               // when accepted
    const char* refusal;         // when not: what the line must name
    // The default is the window that the test puts in the environment, so only the cases with a
    // --window-id option need to give another.
    uint32_t window = 0x400001;  // when accepted
};

void PrintTo(const arguments_case& c, std::ostream* out)
{
    *out << c.label;
}

class screensaver_arguments : public testing::TestWithParam<arguments_case> {};

// Outside a screensaver the arguments are ignored, so even ones that would be refused inside it
// are accepted and change nothing.
TEST_P(screensaver_arguments, are_the_screensavers_options_or_nothing)
{
    const arguments_case& c = GetParam();
    // A speed that no option in the table gives, so finding it afterwards shows that the arguments
    // left the speed alone.
    environment = {{"PRISMO_SPEED", "777"}};
    if (c.in_screensaver)
        environment["XSCREENSAVER_WINDOW"] = "0x400001";
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, nullptr, s, error)) << error;
    // Parsing starts after the first entry, as in main's argv, so the program's name has to be
    // there.
    std::vector<const char*> line = {"prismo"};
    line.insert(line.end(), c.arguments.begin(), c.arguments.end());
    bool accepted = parse_screensaver_arguments(int(line.size()), line.data(), s, error);
    ASSERT_EQ(accepted, c.accepted) << error;
    if (accepted) {
        EXPECT_EQ(s.speed, c.speed);
        // Without a screensaver the window must stay 0, whatever the arguments say.
        EXPECT_EQ(s.screensaver_window, c.in_screensaver ? c.window : 0u);
        return;
    }
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    // The refusal must stay on one line even when it repeats an argument.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The step values double every two steps around step 14, which is 250000: step 16 gives 500000,
// step 30 is 250000 * 256 = 64000000, and step 0 is 250000 / 128, cut to 1953. A speed may be
// given only once, and -speed together with -speed-step counts as twice, whereas -root may be
// repeated. One or two hyphens are accepted, three are not. Of the options taken and left unused,
// -visual and -delay need a value after them, and a value standing alone is refused.
INSTANTIATE_TEST_SUITE_P(
    table, screensaver_arguments,
    testing::Values(
        arguments_case{"none", true, {}, true, 777, ""},
        arguments_case{"speed_given", true, {"-speed", "250000"}, true, 250000, ""},
        arguments_case{"speed_max", true, {"-speed", "max"}, true, 0, ""},
        arguments_case{"speed_zero", true, {"-speed", "0"}, false, 0, "1 to 1000000000"},
        arguments_case{"speed_words", true, {"-speed", "fast"}, false, 0, "\"fast\""},
        arguments_case{"speed_missing", true, {"-speed"}, false, 0, "-speed N"},
        arguments_case{"speed_twice", true, {"-speed", "5", "-speed", "6"}, false, 0, "-speed N"},
        arguments_case{"two_hyphens", true, {"--speed", "9"}, true, 9, ""},
        arguments_case{"preview_window",
                       true,
                       {"-speed", "300000", "--window-id", "0x400EE5"},
                       true,
                       300000,
                       "",
                       0x400ee5},
        arguments_case{
            "preview_window_first", true, {"-window-id", "77", "-speed", "max"}, true, 0, "", 77},
        arguments_case{"preview_window_bad", true, {"--window-id", "0x"}, false, 0, "\"0x\""},
        arguments_case{"preview_window_twice",
                       true,
                       {"--window-id", "5", "--window-id", "6"},
                       false,
                       0,
                       "--window-id ID"},
        arguments_case{"three_hyphens", true, {"---speed", "9"}, false, 0, "\"---speed\""},
        arguments_case{"speed_then_stray", true, {"-speed", "9", "-bogus"}, false, 0, "\"-bogus\""},
        arguments_case{"other_option", true, {"-display", ":0"}, false, 0, "\"-display\""},
        arguments_case{"escaped", true, {"\x1b[2J"}, false, 0, "\\x1b[2J"},
        // The machine's speed steps, as the settings dialog's slider gives them.
        arguments_case{"step_slowest", true, {"-speed-step", "0"}, true, 1953, ""},
        arguments_case{"step_default", true, {"-speed-step", "14"}, true, 250000, ""},
        arguments_case{"step_fastest", true, {"--speed-step", "30"}, true, 64000000, ""},
        arguments_case{"step_past_the_last", true, {"-speed-step", "31"}, false, 0, "0 to 30"},
        arguments_case{"step_below_the_first", true, {"-speed-step", "-1"}, false, 0, "\"-1\""},
        arguments_case{"step_not_whole", true, {"-speed-step", "7.5"}, false, 0, "\"7.5\""},
        arguments_case{"step_missing", true, {"-speed-step"}, false, 0, "-speed-step K"},
        arguments_case{
            "speed_and_step", true, {"-speed", "5", "-speed-step", "3"}, false, 0, "-speed N"},
        // What xscreensaver gives every hack, taken and left unused.
        arguments_case{"root", true, {"-root"}, true, 777, ""},
        arguments_case{"root_two_hyphens", true, {"--root"}, true, 777, ""},
        arguments_case{"root_three_hyphens", true, {"---root"}, false, 0, "\"---root\""},
        arguments_case{"root_twice", true, {"-root", "--root"}, true, 777, ""},
        arguments_case{"root_then_speed", true, {"--root", "-speed", "9"}, true, 9, ""},
        arguments_case{"every_common_one",
                       true,
                       {"-root", "--window", "-mono", "--install", "-fps", "-visual", "default",
                        "--delay", "20000", "-speed-step", "16"},
                       true,
                       500000,
                       ""},
        arguments_case{"root_in_the_preview",
                       true,
                       {"--root", "--window-id", "0x400EE5"},
                       true,
                       777,
                       "",
                       0x400ee5},
        arguments_case{"visual_missing", true, {"-root", "-visual"}, false, 0, "\"-visual\""},
        arguments_case{"delay_missing", true, {"-delay"}, false, 0, "\"-delay\""},
        arguments_case{"root_then_stray", true, {"-root", "-bogus"}, false, 0, "\"-bogus\""},
        arguments_case{"a_value_alone", true, {"20000"}, false, 0, "\"20000\""},
        arguments_case{"outside_ignored", false, {"-root", "--help"}, true, 777, ""},
        arguments_case{"outside_speed_ignored", false, {"-speed", "5"}, true, 777, ""}),
    [](const testing::TestParamInfo<arguments_case>& info) {
        return std::string(info.param.label);
    });

TEST(settings, an_unknown_name_is_shown_escaped)
{
    environment = {};
    // The name itself holds an escape byte. It comes through the list, as the map is empty.
    const char* list[] = {"PRISMO_\x1b[2J=1", nullptr};
    platform_settings s;
    std::string error;
    ASSERT_FALSE(parse_settings(lookup, list, s, error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    // The closing quote directly after the J shows that only the name is repeated, without the
    // equals sign and the value.
    EXPECT_NE(error.find("\"PRISMO_\\x1b[2J\""), std::string::npos) << error;
}

}  // namespace
