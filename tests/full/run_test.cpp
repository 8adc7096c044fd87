/*
 * Drives the whole run with scripted keys and draw results, then compares the log of platform and
 * engine calls with the expected sequence. SetUp clears both fakes and restores the VGA geometry,
 * because a run changes global state; a test then fills the queues, starts the run and reads the
 * log. The run comes back when end_run throws, so a script has to lead to an ESC outside a pause
 * or to a refused video mode.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "credits.h"
#include "fake_engine.h"
#include "fake_platform.h"
#include "figure.h"
#include "geometry.h"
#include "run.h"
#include "run_to_end.h"
#include "title_calls.h"

namespace {

using calls = std::vector<std::string>;

class full_run : public testing::Test {
protected:
    void SetUp() override
    {
        fake::reset();
        fake::reset_engine();
        geometry = vga_profile;
    }
    // The EGA fallback leaves its own profile in geometry, so it is put back for tests outside
    // this fixture too.
    void TearDown() override { geometry = vga_profile; }

    // The :: picks the free function; plain lookup would find this method, which takes no
    // argument.
    int run_to_end() { return ::run_to_end(run); }
};

TEST_F(full_run, writes_the_title_at_its_rows_and_columns)
{
    fake::raw_keys = {27};
    run_to_end();
    calls expected = title_calls(24, "any key to begin/resume...");
    expected.insert(expected.end(), {"read_raw_key -> 27", "end_run 0"});
    EXPECT_EQ(fake::calls, expected) << "ESC first: no seeding, no mode set";
}

TEST_F(full_run, edition_line_names_the_compiler)
{
    std::string line = edition_line;
    // A shorter line stops the test here, since size() - 9 could wrap below zero and make substr
    // throw.
    ASSERT_GE(line.size(), 12u);
    EXPECT_EQ(line.front(), '(');
    EXPECT_EQ(line.substr(line.size() - 9), " version)");
    // Searching back from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_TRUE(line.rfind("(GCC ", 0) == 0 || line.rfind("(Clang ", 0) == 0) << line;
}

TEST_F(full_run, seeds_after_the_first_key_then_sets_the_vga_mode)
{
    fake::millis = 730;
    // F1 arrives as 0 and 59, and both are read before the seeding. The no_key entry answers the
    // first key_waiting with 0, so a second stroke follows, and 27 ends the run after that one.
    fake::raw_keys = {0, 59, fake::no_key, 27};  // F1 starts, like any key
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(fake::calls_from("read_raw_key -> 0"),
              (calls{"read_raw_key -> 0", "read_raw_key -> 59", "time_millis", "seed_rand15 730",
                     "set_video_mode 18 -> 1", "start_figure", "draw 200 -> 2", "start_stroke",
                     "draw 10 -> 0", "key_waiting -> 0", "draw 200 -> 2", "start_stroke",
                     "draw 10 -> 0", "key_waiting -> 1", "read_raw_key -> 27", "clear_screen",
                     "restore_video_mode", "end_run 0"}));
    EXPECT_EQ(geometry.wrap, 239);
}

TEST_F(full_run, segments_run_while_the_segment_test_passes)
{
    fake::raw_keys = {' ', 27};
    // 9 and 2 pass the test and 1 ends the stroke, so three results give two segments.
    fake::segment_tests = {9, 2, 1};
    run_to_end();
    EXPECT_EQ(fake::calls_from("start_stroke"),
              (calls{"start_stroke", "draw 10 -> 9", "draw_segment", "draw 10 -> 2", "draw_segment",
                     "draw 10 -> 1", "key_waiting -> 1", "read_raw_key -> 27", "clear_screen",
                     "restore_video_mode", "end_run 0"}));
}

TEST_F(full_run, failed_stroke_test_after_start_figure_starts_a_new_figure_at_once)
{
    fake::raw_keys = {' ', 27};
    // 1 and 0 fail the stroke test and each leads to another start_figure, while 2 passes. No key
    // is asked for in between, so 27 stays unread until the first stroke is over.
    fake::stroke_tests = {1, 0, 2};
    run_to_end();
    EXPECT_EQ(fake::calls_from("start_figure"),
              (calls{"start_figure", "draw 200 -> 1", "start_figure", "draw 200 -> 0",
                     "start_figure", "draw 200 -> 2", "start_stroke", "draw 10 -> 0",
                     "key_waiting -> 1", "read_raw_key -> 27", "clear_screen", "restore_video_mode",
                     "end_run 0"}));
}

struct command_case {
    const char* name;
    std::vector<int16_t> keys;  // after the first key, up to the final ESC
    calls after_key;            // the calls that follow the command's key
    // The global's value once the run has ended; it starts at 1.
    int16_t palette_start;
};

// Shown by name in the test list.
void PrintTo(const command_case& c, std::ostream* out)
{
    *out << c.name;
}

class key_commands : public full_run, public testing::WithParamInterface<command_case> {};

TEST_P(key_commands, act_at_the_end_of_a_stroke)
{
    const command_case& c = GetParam();
    fake::raw_keys = {' '};
    fake::raw_keys.insert(fake::raw_keys.end(), c.keys.begin(), c.keys.end());
    fake::raw_keys.push_back(27);
    EXPECT_EQ(run_to_end(), 0);
    // The log is cut at the first read of the command's key. The space that starts the run is
    // logged as 32, which none of the commands uses.
    calls tail = fake::calls_from("read_raw_key -> " + std::to_string(c.keys.front()));
    // The tail goes on to the end of the run, so just the part the case describes is compared; min
    // keeps the iterator inside a tail that is too short.
    calls head(tail.begin(), tail.begin() + std::min(tail.size(), c.after_key.size()));
    EXPECT_EQ(head, c.after_key);
    EXPECT_EQ(palette_start, c.palette_start);
}

const calls new_figure = {"start_figure", "draw 200 -> 2", "start_stroke"};
// There is no start_figure here: the current figure goes on with a further stroke.
const calls next_stroke = {"draw 200 -> 2", "start_stroke"};

calls after(int16_t key, const calls& rest)
{
    calls out = {"read_raw_key -> " + std::to_string(key)};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// B toggles palette_start, so twice brings it back from 0 to 1. The key after P is taken by the
// pause, even an ESC, which resumes the run instead of ending it. In extended_P the 80 equals the
// letter P, yet as the second half of an extended key it starts no pause. 200 must be logged as
// 200, not as -56.
INSTANTIATE_TEST_SUITE_P(
    table, key_commands,
    testing::Values(
        command_case{"C", {'C'}, after('C', new_figure), 1},
        command_case{"c", {'c'}, after('c', new_figure), 1},
        command_case{"B", {'B'}, after('B', new_figure), 0},
        command_case{"b", {'b'}, after('b', new_figure), 0},
        command_case{"B_twice", {'b', 'B'}, after('b', new_figure), 1},
        command_case{"P", {'P', 'x'}, after('P', {"read_raw_key -> 120", "draw 200 -> 2"}), 1},
        command_case{"p", {'p', 'x'}, after('p', {"read_raw_key -> 120", "draw 200 -> 2"}), 1},
        command_case{
            "ESC_in_pause", {'p', 27}, after('p', {"read_raw_key -> 27", "draw 200 -> 2"}), 1},
        command_case{
            "P_in_pause", {'p', 'P'}, after('p', {"read_raw_key -> 80", "draw 200 -> 2"}), 1},
        command_case{"other_key", {'x'}, after('x', next_stroke), 1},
        command_case{"extended_P", {0, 80}, after(0, {"read_raw_key -> 80", "draw 200 -> 2"}), 1},
        command_case{"byte_above_127", {200}, after(200, next_stroke), 1}),
    [](const testing::TestParamInfo<command_case>& info) { return info.param.name; });

TEST_F(full_run, ega_fallback_writes_the_ega_profile_before_the_second_attempt)
{
    fake::has_vga_mode = false;
    fake::raw_keys = {' ', 27};
    run_to_end();
    EXPECT_EQ(fake::calls_from("set_video_mode 18 -> 0"),
              (calls{"set_video_mode 18 -> 0", "set_video_mode 16 -> 1", "start_figure",
                     "draw 200 -> 2", "start_stroke", "draw 10 -> 0", "key_waiting -> 1",
                     "read_raw_key -> 27", "clear_screen", "restore_video_mode", "end_run 0"}));
    // The run has to replace the profile that SetUp installed: wrap, for one, goes from 239 to
    // 174.
    EXPECT_EQ(geometry.centre_x, 320);
    EXPECT_EQ(geometry.centre_y, 175);
    EXPECT_EQ(geometry.aspect_num, 9);
    EXPECT_EQ(geometry.aspect_den, 5);
    EXPECT_EQ(geometry.wrap, 174);
}

TEST_F(full_run, no_graphics_mode_gives_the_message_and_status_1)
{
    fake::has_vga_mode = false;
    fake::has_ega_mode = false;
    // No ESC is needed: this key leaves the title, and the second refusal ends the run.
    fake::raw_keys = {'a'};
    EXPECT_EQ(run_to_end(), 1);
    EXPECT_EQ(fake::calls_from("set_video_mode 18 -> 0"),
              (calls{"set_video_mode 18 -> 0", "set_video_mode 16 -> 0", "set_cursor 19 24",
                     "put_text Must have EGA or VGA!", "end_run 1"}))
        << "nothing restored, since nothing was changed";
}

}  // namespace
