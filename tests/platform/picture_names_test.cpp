// Pictures' names and numbers: five digits, as many more as a number needs
// past 99999; names of any width read back as their numbers; the first
// free number in a folder whose names are of mixed widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string.h>  // strverscmp
#include <string>
#include <vector>

#include "saving/picture_names.h"

namespace {

struct named {
    int64_t number;
    const char* name;
};

void PrintTo(const named& c, std::ostream* out)
{
    *out << c.number;
}

const named names[] = {
    {1, "prismo-00001.png"},
    {42, "prismo-00042.png"},
    {9999, "prismo-09999.png"},
    {99998, "prismo-99998.png"},
    {99999, "prismo-99999.png"},
    {100000, "prismo-100000.png"},
    {100001, "prismo-100001.png"},
    {999999, "prismo-999999.png"},
    {1000000, "prismo-1000000.png"},
    {1267361, "prismo-1267361.png"},
    {4294967296, "prismo-4294967296.png"},  // past 32 bits
    {INT64_MAX - 1, "prismo-9223372036854775806.png"},
    {INT64_MAX, "prismo-9223372036854775807.png"},
};

class number_and_name : public testing::TestWithParam<named> {};

TEST_P(number_and_name, the_number_makes_the_name_and_the_name_gives_the_number_back)
{
    const named& c = GetParam();
    EXPECT_EQ(picture_name("prismo", c.number), c.name);
    EXPECT_EQ(number_in_name(c.name, "prismo"), c.number);
    picture_path path;
    ASSERT_TRUE(own_path(path, "/gallery", "prismo", c.number));
    EXPECT_EQ(std::string(path.text), std::string("/gallery/") + c.name);
    ASSERT_TRUE(hidden_path(path, "/gallery", "prismo", c.number, 4321));
    EXPECT_EQ(std::string(path.text), std::string("/gallery/.") + c.name + ".4321.part");
    std::string shot = std::string("prismo-shot") + (c.name + std::strlen("prismo"));
    EXPECT_EQ(picture_name("prismo-shot", c.number), shot);
    EXPECT_EQ(number_in_name(shot.c_str(), "prismo-shot"), c.number);
}

INSTANTIATE_TEST_SUITE_P(table, number_and_name, testing::ValuesIn(names));

TEST(picture_names, a_path_too_long_for_the_system_is_refused)
{
    picture_path path;
    std::string folder(sizeof path.text - std::strlen("/prismo-00001.png") - 1, 'f');
    EXPECT_TRUE(own_path(path, folder, "prismo", 1));
    errno = 0;
    EXPECT_FALSE(own_path(path, folder, "prismo", 100000));
    EXPECT_EQ(errno, ENAMETOOLONG);
}

struct read_name {
    const char* name;
    int64_t number;  // 0: no picture of prismo's
};

void PrintTo(const read_name& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

class name_of_any_width : public testing::TestWithParam<read_name> {};

TEST_P(name_of_any_width, is_read_as_its_number)
{
    EXPECT_EQ(number_in_name(GetParam().name, "prismo"), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(
    table, name_of_any_width,
    testing::Values(read_name{"prismo-1.png", 1}, read_name{"prismo-0000001.png", 1},
                    read_name{"prismo-000000000000000000000000000007.png", 7},
                    read_name{"prismo-0100000.png", 100000}, read_name{"prismo-100000.png", 100000},
                    read_name{"prismo-00000000009223372036854775807.png", INT64_MAX},
                    // Beyond the last number, or none: not a picture's.
                    read_name{"prismo-9223372036854775808.png", 0},
                    read_name{"prismo-99999999999999999999.png", 0},
                    read_name{"prismo-00000.png", 0}, read_name{"prismo-.png", 0},
                    read_name{"prismo.png", 0}, read_name{"prismo-12a.png", 0},
                    read_name{"prismo-+12.png", 0}, read_name{"prismo- 12.png", 0},
                    read_name{"prismo--12.png", 0}, read_name{"prismo-12.png~", 0},
                    read_name{"prismo-12.PNG", 0}, read_name{"prismo-12.png.png", 0},
                    read_name{"prismo-12", 0}, read_name{"prismo-00012.jpg", 0},
                    read_name{".prismo-00012.png.4321.part", 0},
                    read_name{"prismo-shot-00012.png", 0}, read_name{"vgaprism-00012.png", 0},
                    read_name{"xprismo-00012.png", 0}, read_name{"prismo_00012.png", 0}));

// The orders the README names: those that read digits as numbers keep
// every name in number order, byte order those of one width.
std::vector<std::string> table_names()
{
    std::vector<std::string> all;
    for (const named& c : names)
        all.push_back(c.name);
    return all;
}

TEST(picture_names, version_order_keeps_every_name_in_number_order)
{
    std::vector<std::string> sorted = table_names();
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return strverscmp(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(sorted, table_names()) << "glibc's strverscmp (versionsort)";
}

// Coreutils' version order: the lines of what is run, fed the table's
// names backwards.
std::vector<std::string> lines_of(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    std::vector<std::string> lines;
    char line[256];
    while (pipe && std::fgets(line, sizeof line, pipe))
        lines.emplace_back(line, std::strcspn(line, "\n"));
    if (pipe) {
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return lines;
}

TEST(picture_names, ls_v_and_sort_v_keep_every_name_in_number_order)
{
    char folder[] = "/tmp/picture-names-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string backwards;
    for (const std::string& name : table_names()) {
        std::ofstream(std::string(folder) + "/" + name);
        backwards = name + "\n" + backwards;
    }
    EXPECT_EQ(lines_of(std::string("LC_ALL=C ls -v ") + folder), table_names());
    EXPECT_EQ(lines_of("printf '" + backwards + "' | LC_ALL=C sort -V"), table_names());
    std::filesystem::remove_all(folder);
}

TEST(picture_names, byte_order_keeps_the_names_of_each_width_in_number_order)
{
    std::vector<std::string> all = table_names();
    for (size_t i = 1; i < all.size(); ++i) {
        if (all[i - 1].size() == all[i].size()) {
            EXPECT_LT(all[i - 1], all[i]);
        }
    }
    // Which no widening can do across widths while five-digit names stay:
    // a wider name sorts among the five-digit ones.
    EXPECT_LT(std::string("prismo-100000.png"), std::string("prismo-99999.png"));
}

// A folder's names as the saver and the screenshot read them.
class picture_folder : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/picture-names-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        path = name;
    }
    void TearDown() override { std::filesystem::remove_all(path); }

    void hold(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            std::ofstream(path + "/" + name) << "taken";
    }

    taken_numbers read(const char* stem = "prismo") const
    {
        taken_numbers taken;
        EXPECT_TRUE(read_taken_numbers(path, stem, taken));
        return taken;
    }

    std::string path;
};

TEST_F(picture_folder, an_empty_one_begins_at_1)
{
    EXPECT_EQ(read().first_free(1), 1);
    EXPECT_EQ(read().runs(), 0u);
}

TEST_F(picture_folder, names_of_mixed_widths_are_taken_as_their_numbers)
{
    hold({"prismo-00001.png", "prismo-2.png", "prismo-000003.png", "prismo-0000004.png",
          "prismo-00006.png",
          // None of these is a picture of prismo's: 5 stays free.
          "prismo-shot-00005.png", ".prismo-00005.png.4321.part", "prismo-00005.png~",
          "vgaprism-00005.png", "prismo-00005.jpg", "prismo-5"});
    taken_numbers taken = read();
    EXPECT_EQ(taken.first_free(1), 5);
    EXPECT_EQ(taken.first_free(5), 5);
    EXPECT_EQ(taken.first_free(6), 7);
    EXPECT_EQ(read("prismo-shot").first_free(1), 1) << "a shot's numbers are its own";
    EXPECT_EQ(read("prismo-shot").first_free(5), 6);
    EXPECT_EQ(read("vgaprism").first_free(5), 6);
}

TEST_F(picture_folder, one_that_passed_99999_goes_on_after_the_widest)
{
    hold({"prismo-99998.png", "prismo-99999.png", "prismo-100000.png", "prismo-0100001.png",
          "prismo-00000100002.png", "prismo-1000000.png"});
    taken_numbers taken = read();
    EXPECT_EQ(taken.first_free(99998), 100003);
    EXPECT_EQ(taken.first_free(100003), 100003);
    EXPECT_EQ(taken.first_free(999999), 999999);
    EXPECT_EQ(taken.first_free(1000000), 1000001);
    EXPECT_EQ(taken.first_free(1), 1);
    EXPECT_EQ(taken.runs(), 2u);
}

TEST_F(picture_folder, the_same_number_in_two_widths_is_taken_once)
{
    hold({"prismo-00007.png", "prismo-7.png", "prismo-0000007.png"});
    taken_numbers taken = read();
    EXPECT_EQ(taken.runs(), 1u);
    EXPECT_EQ(taken.first_free(7), 8);
}

TEST_F(picture_folder, the_last_numbers_taken_leave_none_and_nothing_wraps)
{
    hold({"prismo-9223372036854775806.png", "prismo-9223372036854775807.png",
          // Beyond the last number: no picture's, nothing taken.
          "prismo-9223372036854775808.png", "prismo-99999999999999999999999.png"});
    taken_numbers taken = read();
    EXPECT_EQ(taken.runs(), 1u);
    EXPECT_EQ(taken.first_free(INT64_MAX - 2), INT64_MAX - 2);
    EXPECT_EQ(taken.first_free(INT64_MAX - 1), 0);
    EXPECT_EQ(taken.first_free(INT64_MAX), 0);
    EXPECT_EQ(taken.first_free(1), 1);
}

TEST_F(picture_folder, one_that_cannot_be_read_takes_nothing)
{
    taken_numbers taken;
    EXPECT_FALSE(read_taken_numbers(path + "/missing", "prismo", taken));
    EXPECT_EQ(taken.first_free(1), 1);
}

TEST(taken_numbers, runs_noted_in_any_order_merge_where_they_meet)
{
    taken_numbers taken;
    for (int64_t n : {5, 3, 1, 2, 9, 8, 4, 4})
        taken.note(n);
    taken.settle();
    EXPECT_EQ(taken.runs(), 2u);  // 1 to 5, 8 and 9
    EXPECT_EQ(taken.first_free(1), 6);
    EXPECT_EQ(taken.first_free(7), 7);
    EXPECT_EQ(taken.first_free(8), 10);
    // Noted later: joins the runs it meets.
    taken.note(6);
    taken.note(7);
    taken.note(INT64_MAX);
    EXPECT_EQ(taken.first_free(1), 6) << "not counted before it is settled";
    taken.settle();
    EXPECT_EQ(taken.runs(), 2u);
    EXPECT_EQ(taken.first_free(1), 10);
    EXPECT_EQ(taken.first_free(INT64_MAX - 1), INT64_MAX - 1);
    EXPECT_EQ(taken.first_free(INT64_MAX), 0);
}

TEST(taken_numbers, a_million_in_a_row_are_one_run)
{
    taken_numbers taken;
    for (int64_t n = 1267361; n >= 1; --n)
        taken.note(n);
    taken.settle();
    EXPECT_EQ(taken.runs(), 1u);
    EXPECT_EQ(taken.first_free(1), 1267362);
}

}  // namespace
