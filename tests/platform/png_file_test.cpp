#include <gtest/gtest.h>

#include <fcntl.h>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "png_file.h"

namespace {

// Files a picture cannot be written to, and the reason the system gives.
struct refusing_file {
    const char* label;
    const char* path;
    int flags;
    const char* reason;
};

void PrintTo(const refusing_file& c, std::ostream* out)
{
    *out << c.label;
}

class unwritable_picture : public testing::TestWithParam<refusing_file> {};

TEST_P(unwritable_picture, gives_the_systems_reason_and_prints_nothing)
{
    int fd = open(GetParam().path, GetParam().flags | O_CLOEXEC);
    ASSERT_GE(fd, 0) << GetParam().path;
    // Noise: far more bytes than any one buffer holds, so the writes fail
    // in the middle of the picture, not only at its end.
    std::vector<uint8_t> pixels(640 * 480);
    uint32_t noise = 1;
    for (uint8_t& pixel : pixels) {
        noise = noise * 1103515245u + 12345u;
        pixel = uint8_t(noise >> 28);
    }
    const uint32_t rgb[16] = {0, 0xAA0000, 0x00AA00, 0xFFFFFF};
    std::string why;
    testing::internal::CaptureStderr();
    bool written = write_png(fd, pixels.data(), 640, 480, rgb, why);
    std::string printed = testing::internal::GetCapturedStderr();
    close(fd);
    EXPECT_FALSE(written);
    EXPECT_EQ(why, GetParam().reason);
    EXPECT_EQ(printed, "") << "libpng's own words reach the terminal";
}

INSTANTIATE_TEST_SUITE_P(
    table, unwritable_picture,
    testing::Values(refusing_file{"full_disk", "/dev/full", O_WRONLY, "No space left on device"},
                    refusing_file{"opened_for_reading", "/dev/null", O_RDONLY,
                                  "Bad file descriptor"}),
    [](const testing::TestParamInfo<refusing_file>& info) {
        return std::string(info.param.label);
    });

}  // namespace
