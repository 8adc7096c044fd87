#include <gtest/gtest.h>

#include <map>
#include <string>

#include "settings.h"

namespace {

std::map<std::string, std::string> environment;

const char* lookup(const char* name)
{
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

TEST(settings, defaults_are_a_vga_in_a_window_at_period_speed)
{
    environment = {};
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, s, error));
    EXPECT_EQ(s.adapter, adapter_kind::vga);
    EXPECT_EQ(s.display, display_kind::window);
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
    ASSERT_TRUE(parse_settings(lookup, s, error));
    EXPECT_EQ(s.speed, 0);
    environment["PRISMO_SPEED"] = "5000";
    ASSERT_TRUE(parse_settings(lookup, s, error));
    EXPECT_EQ(s.speed, 5000);
}

TEST(settings, reads_every_good_value)
{
    environment = {{"PRISMO_ADAPTER", "ega"},   {"PRISMO_SPEED", "max"},
                   {"PRISMO_CLOCK", "23:59:58.99"}, {"PRISMO_SAVE", "/tmp/x"},
                   {"PRISMO_FIGURES", "12"},    {"PRISMO_DISPLAY", ""}};
    platform_settings s;
    std::string error;
    ASSERT_TRUE(parse_settings(lookup, s, error)) << error;
    EXPECT_EQ(s.adapter, adapter_kind::ega);
    EXPECT_EQ(s.display, display_kind::window) << "empty is unset";
    EXPECT_EQ(s.speed, 0);
    EXPECT_TRUE(s.clock_fixed);
    EXPECT_EQ(s.clock_hundredths, ((23 * 60 + 59) * 60 + 58) * 100 + 99);
    EXPECT_EQ(s.save_dir, "/tmp/x");
    EXPECT_EQ(s.figures, 12);
}

struct bad_case {
    const char* name;
    const char* value;
};

class bad_setting : public testing::TestWithParam<bad_case> {};

TEST_P(bad_setting, is_refused_with_its_name_and_what_it_accepts)
{
    environment = {{GetParam().name, GetParam().value}};
    platform_settings s;
    std::string error;
    EXPECT_FALSE(parse_settings(lookup, s, error));
    EXPECT_NE(error.find(GetParam().name), std::string::npos) << error;
    EXPECT_NE(error.find("accepts"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    table, bad_setting,
    testing::Values(bad_case{"PRISMO_ADAPTER", "cga"}, bad_case{"PRISMO_DISPLAY", "tty"},
                    bad_case{"PRISMO_SPEED", "0"}, bad_case{"PRISMO_SPEED", "-4"},
                    bad_case{"PRISMO_SPEED", "fast"}, bad_case{"PRISMO_SPEED", "12x"},
                    bad_case{"PRISMO_CLOCK", "24:00:00.00"}, bad_case{"PRISMO_CLOCK", "12:00"},
                    bad_case{"PRISMO_CLOCK", "12:60:00.00"}, bad_case{"PRISMO_FIGURES", "0"},
                    bad_case{"PRISMO_FIGURES", "99999999999999999999"}),
    [](const testing::TestParamInfo<bad_case>& info) {
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

}  // namespace
