// How a picture takes its name: run as it is, and again with renaming
// that cannot refuse to replace (whole_file_link_test.cpp).
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "saving/whole_file.h"

namespace {

// Gives each test a new folder of its own, so names in it are free until the test takes them.
class folder : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/whole-file-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        path = name;
    }
    // Runs after a failed test too. remove_all deletes a symbolic link itself and does not follow
    // it.
    void TearDown() override { std::filesystem::remove_all(path); }

    std::string at(const char* name) const { return path + "/" + name; }

    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // when this returns.
    void write(const char* name, const char* text) const { std::ofstream(at(name)) << text; }

    // A name that cannot be read as a file gives an empty string, not a failure.
    std::string read(const char* name) const
    {
        std::ostringstream text;
        text << std::ifstream(at(name)).rdbuf();
        return text.str();
    }

    std::string path;
};

TEST_F(folder, a_free_name_is_taken_and_the_temporary_one_goes)
{
    write(".picture.part", "whole");
    ASSERT_TRUE(give_name(at(".picture.part").c_str(), at("picture").c_str())) << errno;
    EXPECT_EQ(read("picture"), "whole");
    EXPECT_NE(access(at(".picture.part").c_str(), F_OK), 0);
}

// What may already stand at a name: never replaced, never written through.
struct standing {
    const char* label;
    // Gets the path to occupy and a second path in the same folder, for what a link points to.
    void (*make)(const std::string& at_name, const std::string& elsewhere);
};

void PrintTo(const standing& c, std::ostream* out)
{
    *out << c.label;
}

void a_file(const std::string& at_name, const std::string&)
{
    std::ofstream(at_name) << "earlier";
}

void a_link_to_a_file(const std::string& at_name, const std::string& elsewhere)
{
    std::ofstream(elsewhere) << "earlier";
    ASSERT_EQ(symlink(elsewhere.c_str(), at_name.c_str()), 0);
}

// The target is never created. A check that follows links would report the name as free, though
// the link occupies it.
void a_link_to_nothing(const std::string& at_name, const std::string& elsewhere)
{
    ASSERT_EQ(symlink(elsewhere.c_str(), at_name.c_str()), 0);
}

void a_folder(const std::string& at_name, const std::string&)
{
    ASSERT_EQ(mkdir(at_name.c_str(), 0777), 0);
}

class taken_name : public folder, public testing::WithParamInterface<standing> {
protected:
    void SetUp() override
    {
        // First, because at() needs the folder's path. The state is taken last, once the name is
        // occupied.
        folder::SetUp();
        GetParam().make(at("name"), at("elsewhere"));
        before = state();
    }

    // What stands at the name and where it leads, to see it unchanged.
    std::string state() const
    {
        struct stat info;
        std::string out;
        // lstat looks at the link and not at its target, so a link swapped for a file shows in the
        // inode or mode. Reading both names adds the contents, which shows text written through a
        // link.
        if (lstat(at("name").c_str(), &info) == 0)
            out += std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " ";
        return out + read("name") + "|" + read("elsewhere");
    }

    std::string before;
};

TEST_P(taken_name, is_not_replaced_by_a_finished_file)
{
    write(".new.part", "new");
    EXPECT_FALSE(give_name(at(".new.part").c_str(), at("name").c_str()));
    // The caller can tell a taken name from other failures by this value, whatever stands there.
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(read(".new.part"), "new") << "the finished file is still there to move on";
}

TEST_P(taken_name, is_not_made_into_a_new_file)
{
    int fd = create_new_file(at("name").c_str());
    EXPECT_LT(fd, 0);
    EXPECT_EQ(errno, EEXIST);
    // Reached when the expectation above has failed, so that the descriptor is not leaked.
    if (fd >= 0)
        close(fd);
    EXPECT_EQ(state(), before);
}

// The label becomes part of the test name, so it must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    table, taken_name,
    testing::Values(standing{"file", a_file}, standing{"link_to_a_file", a_link_to_a_file},
                    standing{"link_to_nothing", a_link_to_nothing}, standing{"folder", a_folder}),
    [](const testing::TestParamInfo<standing>& info) { return std::string(info.param.label); });

}  // namespace
