#include <gtest/gtest.h>

#include <ostream>

#include "screen/palette_rgb.h"

namespace {

struct colour_case {
    int32_t entry;  // 0x00BBGGRR, 6-bit
    bool ega;
    uint32_t rgb;  // 0x00RRGGBB, 8-bit
};

void PrintTo(const colour_case& c, std::ostream* out)
{
    *out << std::hex << c.entry << (c.ega ? " on an EGA" : " on a VGA");
}

class palette_conversion : public testing::TestWithParam<colour_case> {};

TEST_P(palette_conversion, shows_the_entry_as_the_adapter_would)
{
    EXPECT_EQ(display_rgb(GetParam().entry, GetParam().ega), GetParam().rgb);
}

INSTANTIATE_TEST_SUITE_P(
    both_modes, palette_conversion,
    testing::Values(colour_case{0, false, 0}, colour_case{0x003F3F3F, false, 0xFFFFFF},
                    colour_case{0x0000003F, false, 0xFF0000},  // red in the low byte
                    colour_case{0x00003F00, false, 0x00FF00},
                    colour_case{0x003F0000, false, 0x0000FF},
                    colour_case{0x00201001, false, 0x044182},  // 1 -> 4, 16 -> 65, 32 -> 130
                    colour_case{0x003F3F3F, true, 0xFFFFFF},
                    colour_case{0x000F0F0F, true, 0x000000},  // below the EGA's two high bits
                    colour_case{0x00301020, true, 0xAA55FF},  // 32 -> 2, 16 -> 1, 48 -> 3 (85 each)
                    colour_case{0x001F2F3F, true, 0xFFAA55}));

}  // namespace
