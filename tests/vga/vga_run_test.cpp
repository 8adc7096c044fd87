#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "credits.h"
#include "fake_platform.h"
#include "run_to_end.h"
#include "title_calls.h"
#include "vga_figure.h"
#include "vga_run.h"

namespace {

using calls = std::vector<std::string>;

const std::string esc = "\x1b";

class vga_run_flow : public testing::Test {
protected:
    void SetUp() override
    {
        fake::reset();
        palette_start = 1;
    }

    int run_to_end() { return ::run_to_end(vga_run); }

    // A stroke with no segments, then the key check.
    void stroke(const std::string& key)
    {
        fake::rnd_values.insert(fake::rnd_values.end(), {0.5f, 0.05f});
        fake::key_texts.push_back(key);
    }
};

TEST_F(vga_run_flow, seeds_first_then_writes_the_title_with_a_line_end_each)
{
    fake::seconds = 4321.25f;
    fake::key_texts = {"", "", esc};
    EXPECT_EQ(run_to_end(), 0);
    calls expected = {"seconds_since_midnight", "randomize 4321.25"};
    calls title = title_calls(22, "any key to begin/resume:");
    expected.insert(expected.end(), title.begin(), title.end());
    expected.insert(expected.end(),
                    {"poll_key -> 0", "poll_key -> 0", "poll_key -> 1", "end_run 0"});
    EXPECT_EQ(fake::calls, expected) << "ESC first: no mode set";
}

TEST_F(vga_run_flow, refused_mode_ends_with_the_runtime_error)
{
    fake::has_vga_mode = false;
    fake::key_texts = {std::string("\0H", 2)};  // an extended key starts it
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(fake::calls_from("poll_key -> 2"),
              (calls{"poll_key -> 2", "set_video_mode 18 -> 0",
                     "runtime_error Illegal function call in vgaprism"}));
}

TEST_F(vga_run_flow, failed_stroke_test_after_start_figure_starts_a_new_figure_at_once)
{
    fake::key_texts = {" "};
    fake::rnd_values = {0.01f, 0.0f, 0.5f, 0.5f, 0.1f};
    fake::key_texts.push_back(esc);
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(fake::calls_from("set_video_mode 18 -> 1"),
              (calls{"set_video_mode 18 -> 1", "vga_start_figure", "vga_start_figure",
                     "vga_start_figure", "vga_start_stroke", "vga_draw_segment", "poll_key -> 1",
                     "restore_video_mode", "end_run 0"}))
        << "0.01 and 0 fail the stroke test (strictly greater), 0.1 the segment test; "
           "ESC while drawing: no clear before restoring text mode";
}

struct command_case {
    const char* name;
    std::vector<std::string> keys;  // at successive stroke ends
    int figures;                    // vga_start_figure calls in all
    int16_t palette_start;
};

// Shown by name in the test list.
void PrintTo(const command_case& c, std::ostream* out)
{
    *out << c.name;
}

class vga_commands : public vga_run_flow, public testing::WithParamInterface<command_case> {};

TEST_P(vga_commands, act_at_the_end_of_a_stroke)
{
    fake::key_texts = {" "};
    for (const std::string& key : GetParam().keys)
        stroke(key);
    stroke(esc);
    EXPECT_EQ(run_to_end(), 0);
    int figures = 0;
    for (const std::string& call : fake::calls)
        figures += call == "vga_start_figure";
    EXPECT_EQ(figures, GetParam().figures);
    EXPECT_EQ(palette_start, GetParam().palette_start);
    EXPECT_TRUE(fake::key_texts.empty()) << "every scripted key was read";
}

INSTANTIATE_TEST_SUITE_P(
    table, vga_commands,
    testing::Values(command_case{"no_key", {"", ""}, 1, 1}, command_case{"C", {"C"}, 2, 1},
                    command_case{"c", {"c"}, 2, 1}, command_case{"b", {"b"}, 2, 0},
                    command_case{"B_twice", {"B", "b"}, 3, 1},
                    command_case{"other", {"x", "1"}, 1, 1},
                    command_case{"two_characters", {std::string("\0c", 2), "PP", "cb"}, 1, 1},
                    command_case{"upper_half_byte", {"\xe3"}, 1, 1}),
    [](const testing::TestParamInfo<command_case>& info) { return info.param.name; });

TEST_F(vga_run_flow, pause_waits_for_any_key_and_esc_only_ends_it)
{
    fake::key_texts = {" "};
    fake::rnd_values = {0.5f, 0.05f};
    fake::key_texts.insert(fake::key_texts.end(), {"p", "", "", esc});
    stroke(esc);
    EXPECT_EQ(run_to_end(), 0);
    EXPECT_EQ(fake::calls_from("vga_start_stroke"),
              (calls{"vga_start_stroke", "poll_key -> 1", "poll_key -> 0", "poll_key -> 0",
                     "poll_key -> 1", "vga_start_stroke", "poll_key -> 1", "restore_video_mode",
                     "end_run 0"}));
}

}  // namespace
