// A filesystem that cannot rename without replacing (some network and
// FUSE filesystems): a link-time stand-in for the C library's renameat2.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "saving/whole_file.h"

static int renames_refused = 0;

// Same name, C linkage and parameters as the library's function, so calls linked into this program
// come here.
extern "C" int renameat2(int, const char*, int, const char*, unsigned int) noexcept
{
    ++renames_refused;
    // What Linux reports when a filesystem does not support the flags asked for.
    errno = EINVAL;
    return -1;
}

TEST(without_renaming_that_refuses_to_replace, a_file_takes_its_name_by_a_second_link)
{
    char folder[] = "/tmp/whole-file-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string temp = std::string(folder) + "/.picture.part";
    std::string name = std::string(folder) + "/picture";
    int fd = create_new_file(temp.c_str());
    ASSERT_GE(fd, 0);
    close(fd);
    // The count belongs to the whole program, and other tests may already have raised it.
    int before = renames_refused;
    EXPECT_TRUE(give_name(temp.c_str(), name.c_str())) << errno;
    EXPECT_GT(renames_refused, before) << "renaming was tried first";
    EXPECT_EQ(access(name.c_str(), F_OK), 0);
    EXPECT_NE(access(temp.c_str(), F_OK), 0) << "the temporary name is gone";
    unlink(name.c_str());
    rmdir(folder);
}
