#include <gtest/gtest.h>

#include <set>

#include "text/cp437.h"

namespace {

TEST(cp437, every_code_shows_as_a_unicode_character_of_its_own)
{
    std::set<uint32_t> seen;
    for (int code = 0; code < 256; ++code)
        EXPECT_TRUE(seen.insert(cp437_to_unicode(uint8_t(code))).second) << std::hex << code;
}

TEST(cp437, the_characters_shown_come_back_as_their_codes)
{
    for (int code = 0; code < 256; ++code) {
        uint32_t shown = cp437_to_unicode(uint8_t(code));
        if (code < 0x20 || code == 0x7F)
            continue;  // pictographs: see below
        EXPECT_EQ(cp437_from_unicode(shown), code) << std::hex << code;
    }
}

// A typed pictograph is no control key (a typed note is no Enter), and a
// typed control character stays itself.
TEST(cp437, the_control_range_shows_pictographs_but_types_as_itself)
{
    for (int code = 1; code < 0x20; ++code) {
        EXPECT_GE(cp437_to_unicode(uint8_t(code)), 0xA0u) << std::hex << code;
        EXPECT_EQ(cp437_from_unicode(cp437_to_unicode(uint8_t(code))), -1) << std::hex << code;
        EXPECT_EQ(cp437_from_unicode(uint32_t(code)), code);
    }
    EXPECT_EQ(cp437_to_unicode(0x01), 0x263Au);  // smiling face
    EXPECT_EQ(cp437_to_unicode(0x0D), 0x266Au);  // note
    EXPECT_EQ(cp437_to_unicode(0x7F), 0x2302u);  // house
    EXPECT_EQ(cp437_from_unicode(0x7F), 0x7F);
    EXPECT_EQ(cp437_to_unicode(0x00), 0u);
}

TEST(cp437, known_codes_of_the_upper_half)
{
    EXPECT_EQ(cp437_to_unicode(0x82), 0x00E9u);  // é
    EXPECT_EQ(cp437_to_unicode(0xC4), 0x2500u);  // ─
    EXPECT_EQ(cp437_to_unicode(0xDB), 0x2588u);  // █
    EXPECT_EQ(cp437_to_unicode(0xFF), 0x00A0u);  // no-break space
    EXPECT_EQ(cp437_from_unicode(0x20AC), -1);   // the euro came later
}

}  // namespace
